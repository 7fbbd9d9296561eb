// The desktop's opener of addresses.
#include "shell/AbridorEscritorio.h"

#include "base/Avisos.h"

#include <QDesktopServices>
#include <QDir>
#include <QLoggingCategory>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcAbridor, "tevo.shell.opener", QtWarningMsg)

namespace {
void Sin_Programa(const QString& Destino) {
    Avisar(QString(), QStringLiteral("The desktop has no program to open \"%1\".").arg(Destino), taError);
}

// Registered with the desktop services as the handler of the schemes it serves.
class tAbridorEscritorio : public QObject {
    Q_OBJECT
   public:
    using QObject::QObject;
   public Q_SLOTS:
    void Abrir(const QUrl& Url) { Abrir_Con_Escritorio(Url); }
};
}  // namespace

void Abrir_Con_Escritorio(const QUrl& Url) {
    const QString destino = Url.isLocalFile() ? QDir::toNativeSeparators(Url.toLocalFile()) : Url.toString();
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty()) {
        Sin_Programa(destino);
        return;
    }
    // Without a parent: the opener may wait for the program it started (a desktop without its
    // own opener), and ending this program must not end that one.
    auto* p = new QProcess;
    p->setProgram(abridor);
    p->setArguments({Url.isLocalFile() ? Url.toLocalFile() : Url.toString(QUrl::FullyEncoded)});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, destino](int Codigo, QProcess::ExitStatus Estado) {
        p->deleteLater();
        if (Estado != QProcess::NormalExit || Codigo != 0) {
            qCWarning(lcAbridor) << "xdg-open failed with" << Codigo << "for" << destino;
            Sin_Programa(destino);
        }
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, destino](QProcess::ProcessError Error) {
        if (Error != QProcess::FailedToStart) return;
        p->deleteLater();
        Sin_Programa(destino);
    });
    p->start();
#else
    if (!QDesktopServices::openUrl(Url)) Sin_Programa(destino);
#endif
}

void Instalar_Abridor_Escritorio() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    static tAbridorEscritorio* abridor = new tAbridorEscritorio;
    for (const char* e : {"http", "https", "ftp", "mailto", "file"}) QDesktopServices::setUrlHandler(QString::fromLatin1(e), abridor, "Abrir");
#endif
}

#include "AbridorEscritorio.moc"
