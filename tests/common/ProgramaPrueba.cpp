// Running the real collection manager in a test.
#include "tests/common/ProgramaPrueba.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Needs TEVO_PROGRAM_DIR; without it nothing is copied. QFile::copy does not overwrite, so a
// Destino that already has the executable also gives an empty text.
QString Copiar_Programa(const QString& Destino) {
    const QString origen = qEnvironmentVariable("TEVO_PROGRAM_DIR");
    if (origen.isEmpty()) return QString();
    QDir dir(origen);
    const QString exe = QStringLiteral("ColeccionesTevo");
    if (!QFile::copy(dir.filePath(exe), QDir(Destino).filePath(exe))) return QString();
    for (const QFileInfo& fi :
         dir.entryInfoList({QStringLiteral("ColeccionesTevo_*"), QStringLiteral("libtevo_*.so")}, QDir::Files))
        QFile::copy(fi.filePath(), QDir(Destino).filePath(fi.fileName()));
    // Folders are listed as well as files, so that empty ones are made too and each file finds its
    // folder. Paths are kept relative to the program folder, so they begin with "Datos" in the
    // copy.
    QDirIterator it(dir.filePath(QStringLiteral("Datos")), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QDir().mkpath(QDir(Destino).filePath(QStringLiteral("Datos")));
    while (it.hasNext()) {
        it.next();
        const QString destino = QDir(Destino).filePath(dir.relativeFilePath(it.filePath()));
        if (it.fileInfo().isDir())
            QDir().mkpath(destino);
        else
            QFile::copy(it.filePath(), destino);
    }
    return QDir(Destino).filePath(exe);
}

tProcesoPrograma::tProcesoPrograma(const QString& Ejecutable, const QString& Carpeta_Runtime)
    : m_proceso(std::make_unique<QProcess>()), m_ejecutable(Ejecutable) {
    // Starts from the test's own environment, and the values below replace any inherited ones.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TEVO_AVISOS_DESATENDIDOS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tevo.*=true"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Carpeta_Runtime);
    // No case here looks at the splash's time (tst_Splash does): the program is ready as soon
    // as its start-up is done.
    env.insert(QStringLiteral("TEVO_PRUEBA_SPLASH_SIN_ESPERA"), QStringLiteral("1"));
    m_proceso->setProcessEnvironment(env);
    m_proceso->setProgram(Ejecutable);
    m_proceso->setWorkingDirectory(QFileInfo(Ejecutable).absolutePath());
    // Keeps standard output apart, so that Salida gathers standard error alone.
    m_proceso->setProcessChannelMode(QProcess::SeparateChannels);
}

tProcesoPrograma::~tProcesoPrograma() { Matar(); }

// Returns without waiting for the process to be up.
void tProcesoPrograma::Iniciar() { m_proceso->start(); }

// A process takes its environment when it starts, so a later call does not change one already
// running.
void tProcesoPrograma::Mostrar_Avisos() {
    QProcessEnvironment env = m_proceso->processEnvironment();
    env.remove(QStringLiteral("TEVO_AVISOS_DESATENDIDOS"));
    m_proceso->setProcessEnvironment(env);
}

bool tProcesoPrograma::Esperar_Fin(int Milisegundos) {
    // waitForFinished returns false for a process that has already ended, so that case is answered
    // first. One not yet started also counts as ended.
    if (m_proceso->state() == QProcess::NotRunning) return true;
    return m_proceso->waitForFinished(Milisegundos);
}

void tProcesoPrograma::Matar() {
    if (m_proceso->state() != QProcess::NotRunning) {
        m_proceso->kill();
        // Waits after the kill so that the process is gone before its QProcess is destroyed.
        m_proceso->waitForFinished(5000);
    }
}

QString tProcesoPrograma::Salida() {
    // Each read empties QProcess's buffer, so the text is added to what earlier calls took.
    m_salida += QString::fromLocal8Bit(m_proceso->readAllStandardError());
    return m_salida;
}

bool tProcesoPrograma::Esperar_Salida(const QString& Texto, int Milisegundos) {
    QDeadlineTimer limite(Milisegundos);
    while (!Salida().contains(Texto)) {
        // Reads once more before giving up, since the last output may have come between the loop's
        // test and the end of the process.
        if (limite.hasExpired() || m_proceso->state() == QProcess::NotRunning) return Salida().contains(Texto);
        // Short waits bring the loop back to the deadline and the process state, and let output in
        // without an event loop.
        m_proceso->waitForReadyRead(50);
    }
    return true;
}
