#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A PostgreSQL server of the tests' own: a new cluster in a temporary folder, reached only
// by a socket in that folder, stopped and removed with the object. Started from the
// installed PostgreSQL programs (run as the postgres user when the tests run as root).
class PostgresCluster {
public:
    // The running cluster, or null with the reason in whyNot (PostgreSQL not installed,
    // the cluster would not start).
    static std::unique_ptr<PostgresCluster> start(QString* whyNot);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database; its address for Database ("postgresql://..."), empty (with a
    // warning) when createdb failed.
    QString createDatabase(const QString& name);
    // Restarts the server (starts it when stopped): connections of the moment are cut.
    bool restart();
    // Sessions are ended and the data written out; immediate: as a crash, nothing kept
    // that was not yet written (the cluster's end).
    bool stop(bool immediate = false);

private:
    PostgresCluster() = default;
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_asPostgres = false;
    int m_port = 5432;
};
