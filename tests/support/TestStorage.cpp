/*
 * Hands out test database locations, either SQLite file paths or addresses of PostgreSQL databases
 * on one cluster shared by the whole process. One mutex guards the cluster and the map of
 * databases already made; the cluster lives until the process exits.
 */
#include "tests/support/TestStorage.h"

#include "tests/support/PostgresCluster.h"

#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <memory>

bool TestStorage::postgres() {
    return qEnvironmentVariable("KELVAR_TEST_STORAGE") == QLatin1String("postgresql");
}

namespace {
QMutex mutex;
std::unique_ptr<PostgresCluster> cluster; // started at the first location asked for
QString failure;
bool tried = false;
QHash<QString, QString> made; // folder/name -> address
} // namespace

QString TestStorage::location(const QTemporaryDir& dir, const QString& name, QString* whyNot) {
    if (!postgres()) return dir.filePath(name + QStringLiteral(".sqlite"));
    QMutexLocker lock(&mutex);
    // Only the first call tries to start the cluster; a failure is kept and reported to every
    // later caller.
    if (!tried) {
        tried = true;
        cluster = PostgresCluster::start(&failure);
    }
    if (!cluster) {
        if (whyNot) *whyNot = QStringLiteral("PostgreSQL cannot run here: ") + failure;
        return {};
    }
    const QString key = dir.filePath(name);
    auto found = made.find(key);
    if (found == made.end()) {
        const QString address =
            cluster->createDatabase(QStringLiteral("t%1_%2").arg(made.size() + 1).arg(name.toLower()));
        if (address.isEmpty()) {
            if (whyNot) *whyNot = QStringLiteral("createdb failed");
            return {};
        }
        found = made.insert(key, address);
    }
    return found.value();
}

bool TestStorage::stopPostgres() {
    QMutexLocker lock(&mutex);
    return cluster && cluster->stop();
}

bool TestStorage::startPostgres() {
    QMutexLocker lock(&mutex);
    return cluster && cluster->restart();
}
