// The lab's Ansible playbook run for real. Two test machines on this one, each an sshd on its
// own loopback address with its own user and home, run a two-job stand-in queue (the second
// machine's stand-in runs at 80 % speed and has no Crysis Warhead); a host that is down and
// one whose runner exits 2 fail in the play's recap and appear nowhere else. The files that
// come back and the lab report (tidy, headless Chromium) are checked. The machines' users are
// made and removed by the test, so it needs root; it also needs sshd, ansible-playbook,
// chromium and tidy, and is skipped without them.
#include "headlesschromium.h"
#include "jobfixtures.h"
#include "results/historyreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Output
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (at most timeoutMs), with the given environment when not empty.
Output runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
                  const QProcessEnvironment &environment = {}, const QString &workingDirectory = {})
{
    QProcess process;
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    Output output;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        output.err =
            QStringLiteral("%1 did not end within %2 s").arg(program).arg(timeoutMs / 1000);
        return output;
    }
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    output.out = QString::fromUtf8(process.readAllStandardOutput());
    output.err = QString::fromUtf8(process.readAllStandardError());
    return output;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

sockaddr_in socketAddress(const QString &address, quint16 port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &socketAddress.sin_addr);
    return socketAddress;
}

// A port on that address that nothing listens on now; 0 when none can be had.
quint16 freePort(const QString &address)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in bound = socketAddress(address, 0);
    socklen_t size = sizeof bound;
    const bool ok = socket >= 0 &&
                    ::bind(socket, reinterpret_cast<const sockaddr *>(&bound), sizeof bound) == 0 &&
                    ::getsockname(socket, reinterpret_cast<sockaddr *>(&bound), &size) == 0;
    if (socket >= 0)
        ::close(socket);
    return ok ? ntohs(bound.sin_port) : 0;
}

// Whether something listens on that address and port.
bool listening(const QString &address, quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in target = socketAddress(address, port);
    const bool connected =
        socket >= 0 &&
        ::connect(socket, reinterpret_cast<const sockaddr *>(&target), sizeof target) == 0;
    if (socket >= 0)
        ::close(socket);
    return connected;
}

// One test machine: a user, its home and its sshd.
struct TestMachine
{
    QString host;    // the inventory's name
    QString address; // 127.0.0.N
    QString user;
    QString home;
    quint16 port = 0;
    std::unique_ptr<QProcess> sshd;
};

// The recap line of a host: "ok=8 changed=5 unreachable=0 failed=0 ...".
QString recapOf(const QString &playOutput, const QString &host)
{
    const QString recap = playOutput.section(QStringLiteral("PLAY RECAP"), 1);
    const QRegularExpressionMatch line =
        QRegularExpression(
            QStringLiteral("^%1\\s+:\\s+(.*)$").arg(QRegularExpression::escape(host)),
            QRegularExpression::MultilineOption)
            .match(recap);
    return line.hasMatch() ? line.captured(1).simplified() : QString();
}

} // namespace

class TestLab : public QObject
{
    Q_OBJECT

    QTemporaryDir dir{QStringLiteral("/tmp/quillmark-lab-XXXXXX")};
    QString skipReason;
    QString sshd, playbook, chromium, tidy;
    QList<TestMachine *> machines;
    Output play;

    QString path(const QString &name) const { return dir.filePath(name); }

    static void removeUser(const QString &user)
    {
        // Only the test's own users: their processes end with them.
        runProgram(QStringLiteral("pkill"), {QStringLiteral("-KILL"), QStringLiteral("-u"), user});
        runProgram(QStringLiteral("userdel"), {QStringLiteral("-f"), user});
    }

    // The user, home, stand-in installation, stored game folders and sshd of one machine.
    bool setUp(TestMachine &machine, bool hasWarhead, QString *why)
    {
        removeUser(machine.user);
        const Output added = runProgram(
            QStringLiteral("useradd"),
            {QStringLiteral("--home-dir"), machine.home, QStringLiteral("--create-home"),
             QStringLiteral("--shell"), QStringLiteral("/bin/sh"), QStringLiteral("--user-group"),
             // An account with no password, not a locked one: sshd lets a locked account in
             // by no means.
             QStringLiteral("--password"), QStringLiteral("*"), machine.user});
        if (added.exitCode != 0) {
            *why = QStringLiteral("useradd %1: %2").arg(machine.user, added.err);
            return false;
        }
        const QString games = machine.home + QStringLiteral("/games");
        QString error;
        if (!layOutStandInInstallation(games, fixtures::standinBinary(), &error)) {
            *why = error;
            return false;
        }
        const QString runner = games + QStringLiteral("/app/quillmark-batch");
        if (!QFile::copy(QStringLiteral(QUILLMARK_BATCH), runner) ||
            !QFile(runner).setPermissions(QFile(runner).permissions() | QFileDevice::ExeOwner)) {
            *why = QStringLiteral("cannot copy the runner to ") + runner;
            return false;
        }
        // The game folders stored on the machine, as its window or --find-games --save would
        // keep them; the queue file names none.
        QDir().mkpath(machine.home + QStringLiteral("/.config/varnok"));
        const QString warhead = hasWarhead ? games + QStringLiteral("/Warhead")
                                           : machine.home + QStringLiteral("/no-warhead");
        if (!writeFile(machine.home + QStringLiteral("/.config/varnok/quillmark.conf"),
                       QStringLiteral("[General]\ncrysisPath=%1/Crysis\ncrysisWarheadPath=%2\n")
                           .arg(games, warhead)
                           .toUtf8())) {
            *why = QStringLiteral("cannot write the stored settings");
            return false;
        }
        const Output owned = runProgram(
            QStringLiteral("chown"),
            {QStringLiteral("-R"), machine.user + QLatin1Char(':') + machine.user, machine.home});
        if (owned.exitCode != 0) {
            *why = owned.err;
            return false;
        }

        machine.port = freePort(machine.address);
        const QString config = path(machine.host + QStringLiteral("-sshd.conf"));
        const QString text =
            QStringLiteral("ListenAddress %1:%2\nHostKey %3\nPidFile none\n"
                           "AuthorizedKeysFile %4\nStrictModes no\nUsePAM no\n"
                           "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                           "PermitRootLogin no\nAllowUsers %5\nSubsystem sftp internal-sftp\n"
                           "LogLevel ERROR\n")
                .arg(machine.address)
                .arg(machine.port)
                .arg(path(QStringLiteral("hostkey")), path(QStringLiteral("authorized_keys")),
                     machine.user);
        if (machine.port == 0 || !writeFile(config, text.toUtf8())) {
            *why = QStringLiteral("no port on ") + machine.address;
            return false;
        }
        machine.sshd = std::make_unique<QProcess>();
        machine.sshd->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        machine.sshd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        machine.sshd->start(
            sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (listening(machine.address, machine.port))
                return true;
            if (machine.sshd->state() == QProcess::NotRunning)
                break;
            QTest::qWait(100);
        }
        *why = QStringLiteral("sshd on %1:%2 did not start").arg(machine.address).arg(machine.port);
        return false;
    }

    // The sanitizers' settings reach the runner over SSH too, with the suppressions copied
    // where the machines' users can read them.
    QJsonObject sanitizerEnvironment() const
    {
        QJsonObject environment;
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            QString value = qEnvironmentVariable(name);
            if (value.isEmpty())
                continue;
            const QRegularExpressionMatch file =
                QRegularExpression(QStringLiteral("(?:^|:)suppressions=([^:]+)")).match(value);
            if (file.hasMatch()) {
                const QString copy = path(QStringLiteral("lsan.supp"));
                QFile::remove(copy);
                QFile::copy(file.captured(1), copy);
                QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther |
                                           QFileDevice::ReadGroup);
                value.replace(file.capturedStart(1), file.capturedLength(1), copy);
            }
            environment.insert(QLatin1String(name), value);
        }
        return environment;
    }

    QJsonObject hostOf(const TestMachine &machine, const QJsonObject &environment) const
    {
        return {{"ansible_host", machine.address},
                {"ansible_port", int(machine.port)},
                {"ansible_user", machine.user},
                {"quillmark_batch", QString(machine.home + "/games/app/quillmark-batch")},
                {"quillmark_environment", environment}};
    }

    QByteArray inventory() const
    {
        QJsonObject common = sanitizerEnvironment();
        common.insert(QStringLiteral("QUILLMARK_STANDIN_RUN_MS"), QStringLiteral("300"));
        common.insert(QStringLiteral("QUILLMARK_STANDIN_MIN_LIFETIME_MS"), QStringLiteral("600"));
        common.insert(QStringLiteral("QUILLMARK_SYSFS_ROOT"), path(QStringLiteral("no-sysfs")));
        QJsonObject slower = common;
        slower.insert(QStringLiteral("QUILLMARK_STANDIN_RATE_PERCENT"), QStringLiteral("80"));

        QJsonObject bad = hostOf(*machines.at(1), common);
        bad.insert(QStringLiteral("quillmark_batch_options"),
                   QJsonArray{"--fail-on-slower", "many"});
        const quint16 closed = freePort(QStringLiteral("127.0.0.4"));
        const QJsonObject down{{"ansible_host", "127.0.0.4"},
                               {"ansible_port", int(closed)},
                               {"ansible_user", machines.at(0)->user}};
        // A host whose name would lead its fetched files out of the results folder.
        const QJsonObject hosts{{"lab-a", hostOf(*machines.at(0), common)},
                                {"lab-b", hostOf(*machines.at(1), slower)},
                                {"lab-bad", bad},
                                {"lab-down", down},
                                {"../../escape", hostOf(*machines.at(0), common)}};
        // The results folder set as a lab sets it, in the group's variables.
        const QJsonObject vars{
            {"quillmark_results_dir", "lab-results"},
            {"ansible_ssh_private_key_file", path(QStringLiteral("id"))},
            {"ansible_python_interpreter", "/usr/bin/python3"},
            {"quillmark_poll_seconds", 1},
            {"quillmark_batch_options", QJsonArray{"--tick-ms", "50", "--launch-wait", "0"}}};
        return QJsonDocument(
                   QJsonObject{{"quillmark_lab", QJsonObject{{"hosts", hosts}, {"vars", vars}}}})
            .toJson();
    }

    QProcessEnvironment ansibleEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No configuration of this machine's; no known hosts kept, no connection left open.
        environment.insert(QStringLiteral("ANSIBLE_CONFIG"), path(QStringLiteral("ansible.cfg")));
        environment.insert(QStringLiteral("ANSIBLE_HOST_KEY_CHECKING"), QStringLiteral("False"));
        environment.insert(QStringLiteral("ANSIBLE_NOCOLOR"), QStringLiteral("1"));
        environment.insert(QStringLiteral("ANSIBLE_RETRY_FILES_ENABLED"), QStringLiteral("0"));
        environment.insert(QStringLiteral("ANSIBLE_SSH_ARGS"),
                           QStringLiteral("-o ControlMaster=no -o UserKnownHostsFile=/dev/null "
                                          "-o StrictHostKeyChecking=no -o ConnectTimeout=10"));
        return environment;
    }

private slots:
    void initTestCase()
    {
        sshd =
            QStandardPaths::findExecutable(QStringLiteral("sshd"), {QStringLiteral("/usr/sbin")});
        playbook = QStandardPaths::findExecutable(QStringLiteral("ansible-playbook"));
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        if (::geteuid() != 0)
            QSKIP("makes the test machines' users: needs root");
        if (sshd.isEmpty() || playbook.isEmpty() || chromium.isEmpty() || tidy.isEmpty())
            QSKIP("needs sshd (openssh-server), ansible-playbook (ansible-core), chromium and "
                  "tidy");
        QVERIFY(dir.isValid());
        // The machines' users reach their homes below the test's folder.
        QVERIFY(QFile(dir.path())
                    .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup));
        QVERIFY(writeFile(path(QStringLiteral("ansible.cfg")), "[defaults]\n"));
        // sshd's privilege separation folder, which its service makes on a machine that runs it.
        QVERIFY(QDir().mkpath(QStringLiteral("/run/sshd")));
        for (const QString &key : {QStringLiteral("hostkey"), QStringLiteral("id")}) {
            const Output made =
                runProgram(QStringLiteral("ssh-keygen"),
                           {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                            QStringLiteral("-N"), QString(), QStringLiteral("-f"), path(key)});
            QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        }
        QVERIFY(
            QFile::copy(path(QStringLiteral("id.pub")), path(QStringLiteral("authorized_keys"))));
        QFile(path(QStringLiteral("authorized_keys")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadOther | QFileDevice::ReadGroup);

        for (const auto &[host, address, user] :
             {std::tuple{"lab-a", "127.0.0.2", "quillmark-lab-a"},
              std::tuple{"lab-b", "127.0.0.3", "quillmark-lab-b"}}) {
            auto *machine = new TestMachine;
            machine->host = QLatin1String(host);
            machine->address = QLatin1String(address);
            machine->user = QLatin1String(user);
            machine->home = path(QStringLiteral("home-") + machine->host);
            machines << machine;
            QString why;
            QVERIFY2(setUp(*machine, machines.size() == 1, &why), qPrintable(why));
        }

        // Two jobs; the second is a Crysis Warhead job, which lab-b cannot run.
        QVERIFY(writeFile(path(QStringLiteral("queue.json")),
                          R"({"jobs": [{"game": "Crysis", "demoloops": 2,
                                        "sys_spec_global": "High"},
                                       {"game": "Crysis:Warhead 64bit"}]})"));
        QVERIFY(writeFile(path(QStringLiteral("lab.yml")), inventory()));
        play = runProgram(playbook,
                          {QStringLiteral("-i"), QStringLiteral("lab.yml"),
                           QStringLiteral(QUILLMARK_SOURCE_DIR "/contrib/ansible/lab.yml"),
                           QStringLiteral("-e"), QStringLiteral("quillmark_queue=queue.json"),
                           QStringLiteral("-e"),
                           QStringLiteral("quillmark_lab_batch=" QUILLMARK_BATCH)},
                          400000, ansibleEnvironment(), dir.path());
        // The play as the closing note of a lab run shows it.
        const QString artefacts = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        if (!artefacts.isEmpty() && QDir().mkpath(artefacts))
            writeFile(artefacts + QStringLiteral("/lab-play.txt"), (play.out + play.err).toUtf8());
    }

    void cleanupTestCase()
    {
        for (TestMachine *machine : std::as_const(machines)) {
            if (machine->sshd) {
                machine->sshd->terminate();
                machine->sshd->waitForFinished(5000);
            }
            removeUser(machine->user);
        }
        qDeleteAll(machines);
        machines.clear();
    }

    // The down host and the one whose runner ran nothing fail in the recap; the play goes
    // on with the others, and a failed job is a result, not a failed host.
    void recapNamesTheFailedHosts()
    {
        QVERIFY2(play.exitCode == 4 || play.exitCode == 2, qPrintable(play.out + play.err));
        const QString output = play.out;
        // The role's expressions draw no warning from Ansible.
        QVERIFY2(!play.err.contains(QStringLiteral("warning"), Qt::CaseInsensitive),
                 qPrintable(play.err));
        QVERIFY2(recapOf(output, QStringLiteral("lab-a"))
                     .contains(QStringLiteral("unreachable=0 failed=0")),
                 qPrintable(output));
        QVERIFY(recapOf(output, QStringLiteral("lab-b"))
                    .contains(QStringLiteral("unreachable=0 failed=0")));
        QVERIFY(recapOf(output, QStringLiteral("lab-bad"))
                    .contains(QStringLiteral("unreachable=0 failed=1")));
        QVERIFY(recapOf(output, QStringLiteral("lab-down"))
                    .contains(QStringLiteral("unreachable=1 failed=0")));
        QVERIFY(recapOf(output, QStringLiteral("localhost")).contains(QStringLiteral("failed=0")));
        QVERIFY(recapOf(output, QStringLiteral("../../escape"))
                    .contains(QStringLiteral("unreachable=0 failed=1")));
        QVERIFY(output.contains(QStringLiteral(
            "The host name \\\"../../escape\\\" cannot name a results folder")));
        // The runner's own message, without its usage text.
        QVERIFY(output.contains(QStringLiteral(
            "quillmark-batch exited with 2: quillmark-batch: --fail-on-slower takes a percentage, "
            "0 to 100\"")));
        // The machine without Crysis Warhead: its results come home, and why the run stopped
        // is shown.
        QVERIFY(
            output.contains(QStringLiteral("\"quillmark-batch exited with 1 (a job failed):\",")));
        QVERIFY(output.contains(QStringLiteral("\"Please specify the correct Crysis Warhead root "
                                               "directory.")));
    }

    // <results>/<host>/ of the two machines that ran, in the folder the inventory names, and
    // nothing of the others, nor outside that folder.
    void resultsComeHome()
    {
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("results"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("../escape"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/escape")));
        QDir results(path(QStringLiteral("lab-results")));
        QCOMPARE(results.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"lab-a", "lab-b", "lab.html"}));
        for (const QString &host : {QStringLiteral("lab-a"), QStringLiteral("lab-b")})
            QCOMPARE(QDir(results.filePath(host)).entryList(QDir::Files),
                     QStringList({"report.html", "results.csv", "results.json"}));

        const HistoryTable a = HistoryTable::readFile(results.filePath("lab-a/results.csv"));
        const HistoryTable b = HistoryTable::readFile(results.filePath("lab-b/results.csv"));
        QCOMPARE(a.size(), 2);
        QCOMPARE(b.size(), 1);
        const int status = a.column(QStringLiteral("status"));
        const int name = a.column(QStringLiteral("machine_name"));
        const int mean = a.column(QStringLiteral("fps_mean"));
        QCOMPARE(a.field(0, name), QStringLiteral("lab-a"));
        QCOMPARE(b.field(0, b.column(QStringLiteral("machine_name"))), QStringLiteral("lab-b"));
        QCOMPARE(a.field(1, status), QStringLiteral("Finished"));
        // The slower machine's stand-in runs at 80 %.
        const double ratio = b.field(0, b.column(QStringLiteral("fps_mean"))).toDouble() /
                             a.field(0, mean).toDouble();
        QVERIFY2(ratio > 0.75 && ratio < 0.85, qPrintable(QString::number(ratio)));

        QFile json(results.filePath(QStringLiteral("lab-b/results.json")));
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonArray jobs = QJsonDocument::fromJson(json.readAll()).array();
        QCOMPARE(jobs.size(), 2);
        // No Warhead folder there: the run stopped before the job, which stays queued.
        QCOMPARE(jobs.at(1)[QStringLiteral("status")].toString(), QStringLiteral("Queued"));
    }

    // The lab report: valid HTML; the two machines side by side, the Warhead job apart, the
    // failed hosts nowhere.
    void labReportComparesTheMachines()
    {
        const QString report = path(QStringLiteral("lab-results/lab.html"));
        const Output tidied =
            runProgram(tidy, {QStringLiteral("-q"), QStringLiteral("-e"),
                              QStringLiteral("--doctype"), QStringLiteral("html5"), report});
        QVERIFY2(tidied.exitCode == 0, qPrintable(tidied.err));

        QTemporaryDir browserHome;
        const QStringList flags = headlessChromiumFlags(browserHome.path());
        const QString url = QUrl::fromLocalFile(report).toString();
        const Output dom = runProgram(chromium, flags + QStringList{"--dump-dom", url}, 120000);
        QVERIFY2(dom.exitCode == 0, qPrintable(dom.err.right(2000)));
        const QString compared = dom.out.section(QStringLiteral("id=\"compared\""), 1)
                                     .section(QStringLiteral("</section>"), 0, 0);
        QVERIFY2(compared.contains(
                     QRegularExpression(QStringLiteral("lab-a.*fastest.*lab-b.*-2\\d\\.\\d %"),
                                        QRegularExpression::DotMatchesEverythingOption)),
                 qPrintable(compared));
        const QString single = dom.out.section(QStringLiteral("id=\"single\""), 1);
        QVERIFY(single.contains(QStringLiteral("Warhead 64bit - ")));
        QVERIFY(single.contains(QStringLiteral("lab-a")));
        QVERIFY(!dom.out.contains(QStringLiteral("lab-bad")));
        QVERIFY(!dom.out.contains(QStringLiteral("lab-down")));

        const QString artefacts = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        if (!artefacts.isEmpty() && QDir().mkpath(artefacts)) {
            const Output shot = runProgram(
                chromium,
                flags + QStringList{"--window-size=1200,1400",
                                    "--screenshot=" + artefacts + "/lab-report.png", url},
                120000);
            QVERIFY2(shot.exitCode == 0, qPrintable(shot.err.right(2000)));
        }
    }
};

QUILLMARK_TEST_MAIN(TestLab)
#include "test_lab.moc"
