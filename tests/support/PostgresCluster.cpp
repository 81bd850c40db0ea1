/*
 * Runs a throwaway PostgreSQL cluster for tests from the installed server programs. start finds
 * the newest bin folder, hands the temporary folder to the postgres user when running as root,
 * runs initdb, then restart to bring the server up. createDatabase, restart and stop all go
 * through run, which waits for one child process and reports success only on a zero exit code. The
 * destructor stops the server immediately before the temporary folder is removed.
 */
#include "tests/support/PostgresCluster.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace {
// The newest installed server's programs.
QString serverPrograms() {
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Version folders sort by number, so 16 ranks after 9 although it comes before it as text;
    // names that are not numbers count as 0.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto v = found.crbegin(); v != found.crend(); ++v) {
        const QString bin = versions.filePath(*v + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) return bin;
    }
    return {};
}
} // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::start(QString* whyNot) {
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster);
    cluster->m_bin = serverPrograms();
    if (cluster->m_bin.isEmpty()) {
        *whyNot = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
        return nullptr;
    }
    if (!cluster->m_dir.isValid()) {
        *whyNot = QStringLiteral("no temporary folder");
        return nullptr;
    }
    const QString dir = cluster->m_dir.path();
    // PostgreSQL refuses to run as root.
    cluster->m_asPostgres = ::geteuid() == 0;
    if (cluster->m_asPostgres &&
        !cluster->run(QStringLiteral("/bin/chown"), {QStringLiteral("postgres"), dir})) {
        *whyNot = QStringLiteral("cannot give %1 to the postgres user").arg(dir);
        return nullptr;
    }
    QString output;
    // Trust authentication with the fixed user kelvar lets createDatabase connect with no
    // password; --no-sync skips flushing the new files to disk.
    if (!cluster->run(cluster->m_bin + QStringLiteral("/initdb"),
                      {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-U"),
                       QStringLiteral("kelvar"), QStringLiteral("-A"), QStringLiteral("trust"),
                       QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                       QStringLiteral("--no-sync")},
                      &output)) {
        *whyNot = QStringLiteral("initdb failed: ") + output;
        return nullptr;
    }
    // pg_ctl restart also starts a server that is not running, so it serves as the first start.
    if (!cluster->restart()) {
        *whyNot = QStringLiteral("the server did not start: ") + dir;
        return nullptr;
    }
    return cluster;
}

PostgresCluster::~PostgresCluster() {
    // Immediate mode is enough because m_dir, and with it the data folder, is destroyed right
    // after this body.
    stop(true);
}

bool PostgresCluster::stop(bool immediate) {
    return run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_dir.path() + QStringLiteral("/data"), QStringLiteral("-m"),
                immediate ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("-w"),
                QStringLiteral("stop")});
}

bool PostgresCluster::restart() {
    const QString dir = m_dir.path();
    // No TCP: the socket in our folder only; fsync off, the data is thrown away anyway.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses='' -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_port)
                                .arg(dir);
    return run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-o"), options,
                QStringLiteral("-l"), dir + QStringLiteral("/server.log"), QStringLiteral("-w"),
                QStringLiteral("restart")});
}

QString PostgresCluster::createDatabase(const QString& name) {
    const QString dir = m_dir.path();
    QString output;
    if (!run(m_bin + QStringLiteral("/createdb"),
             {QStringLiteral("-h"), dir, QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"),
              QStringLiteral("kelvar"), name},
             &output)) {
        qWarning("createdb %s failed: %s", qPrintable(name), qPrintable(output));
        return {};
    }
    return QStringLiteral("postgresql://kelvar@/%1?host=%2&port=%3").arg(name, dir).arg(m_port);
}

bool PostgresCluster::run(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // chown stays with root because it is what gives the folder to postgres; every other program
    // starts through runuser as postgres.
    if (m_asPostgres && !program.endsWith(QLatin1String("/chown")))
        process.start(
            QStringLiteral("/sbin/runuser"),
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                arguments);
    else
        process.start(program, arguments);
    // A process still running after 60 seconds counts as failed, and its output is not read.
    if (!process.waitForFinished(60000)) return false;
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    // Stdout and stderr are merged above, so output holds error messages too; success needs a
    // normal exit with code 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
