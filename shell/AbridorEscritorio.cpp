// The desktop's opener of addresses.
#include "shell/AbridorEscritorio.h"

#include "base/Avisos.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <map>

Q_LOGGING_CATEGORY(lcAbridor, "tevo.shell.opener", QtWarningMsg)

namespace {
// What to say instead of the error when no program opens an address, by address, for the
// addresses handed to the desktop services with words of their own.
std::map<QString, std::function<void()>>& Sin_Programa_Propio() {
    static std::map<QString, std::function<void()>> m;
    return m;
}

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
    // An address handed over with its own words for a missing program takes them.
    const auto propio = Sin_Programa_Propio().find(Url.toString());
    if (propio != Sin_Programa_Propio().end()) {
        std::function<void()> f = std::move(propio->second);
        Sin_Programa_Propio().erase(propio);
        Abrir_Con_Escritorio(Url, std::move(f));
        return;
    }
    const QString destino = Url.isLocalFile() ? QDir::toNativeSeparators(Url.toLocalFile()) : Url.toString();
    Abrir_Con_Escritorio(Url, [destino]() { Sin_Programa(destino); });
}

void Mostrar_Pdf_Guardado(const QString& Fichero) {
    const QString absoluto = QFileInfo(Fichero).absoluteFilePath();
    const QString ruta = QDir::toNativeSeparators(absoluto);
    const QUrl url = QUrl::fromLocalFile(absoluto);
    const auto sin_visor = [ruta]() {
        Avisar(QString(),
               QStringLiteral("The PDF file has been saved:\r%1\r\rThere is no program on this computer to show it.").arg(ruta),
               taInformacion);
    };
    // Through the desktop services, which hand files to the program's opener (above).
    Sin_Programa_Propio()[url.toString()] = sin_visor;
    const bool pedido = QDesktopServices::openUrl(url);
    const bool pendiente = Sin_Programa_Propio().erase(url.toString()) > 0;
    if (!pedido && pendiente) sin_visor();
}

void Abrir_Con_Escritorio(const QUrl& Url, std::function<void()> Sin_Abridor) {
    const QString destino = Url.isLocalFile() ? QDir::toNativeSeparators(Url.toLocalFile()) : Url.toString();
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty()) {
        Sin_Abridor();
        return;
    }
    // Without a parent: the opener may wait for the program it started (a desktop without its
    // own opener), and ending this program must not end that one.
    auto* p = new QProcess;
    p->setProgram(abridor);
    p->setArguments({Url.isLocalFile() ? Url.toLocalFile() : Url.toString(QUrl::FullyEncoded)});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, destino, Sin_Abridor](int Codigo, QProcess::ExitStatus Estado) {
        p->deleteLater();
        if (Estado != QProcess::NormalExit || Codigo != 0) {
            qCWarning(lcAbridor) << "xdg-open failed with" << Codigo << "for" << destino;
            Sin_Abridor();
        }
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, Sin_Abridor](QProcess::ProcessError Error) {
        if (Error != QProcess::FailedToStart) return;
        p->deleteLater();
        Sin_Abridor();
    });
    p->start();
#else
    Q_UNUSED(destino)
    if (!QDesktopServices::openUrl(Url)) Sin_Abridor();
#endif
}

void Instalar_Abridor_Escritorio() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    static tAbridorEscritorio* abridor = new tAbridorEscritorio;
    for (const char* e : {"http", "https", "ftp", "mailto", "file"}) QDesktopServices::setUrlHandler(QString::fromLatin1(e), abridor, "Abrir");
#endif
}

#include "AbridorEscritorio.moc"
