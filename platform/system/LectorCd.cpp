// The readers of the CD drives' tables of contents: the choice between the real drives and the
// fixture folder, and the fixture folder itself.
#include "platform/system/LectorCd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

// Presents a folder of text files as CD drives, parses their format, and chooses which reader the
// program gets. The constructor lists the files once, sorted, so an index into Unidades() stays
// valid for Leer_Toc even if the folder changes later. Leer_Toc loads one file, waits if it asks
// for that, and hands the text to Leer_Toc_Texto, which keeps no state and fills the caller's
// trTocCd. Crear_Lector_Cd decides between this reader and the libcdio one.
class tLectorCdFijo : public tLectorCd {
   public:
    explicit tLectorCdFijo(const QString& Carpeta) {
        const QDir d(Carpeta);
        for (const QFileInfo& f : d.entryInfoList({QStringLiteral("*.toc")}, QDir::Files, QDir::Name))
            m_ficheros << f.absoluteFilePath();
    }
    QStringList Unidades() override {
        QStringList r;
        for (const QString& f : m_ficheros) r << QFileInfo(f).completeBaseName();
        return r;
    }
    trTocCd Leer_Toc(int Unidad) override {
        trTocCd toc;
        // The untouched default already says SinUnidad, the right answer for an index out of
        // range.
        if (Unidad < 0 || Unidad >= m_ficheros.size()) return toc;
        toc.Unidad = QFileInfo(m_ficheros[Unidad]).completeBaseName();
        QFile f(m_ficheros[Unidad]);
        // Never more than a table of contents can hold: a huge file is no fixture.
        if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) {
            toc.Estado = tEstadoToc::NoAbre;
            toc.Error = f.errorString();
            return toc;
        }
        const QString texto = QString::fromUtf8(f.readAll());
        // A drive that spins up first: the fixture says for how long (at most a minute).
        static const QRegularExpression giro(QStringLiteral("^\\s*spin\\s+(\\d{1,5})\\s*$"),
                                             QRegularExpression::MultilineOption);
        // Blocks the calling thread. "spin 1500" waits 1.5 seconds, 99999 is cut to 60000, and a
        // six-digit number does not match, so it causes no wait.
        if (const QRegularExpressionMatch m = giro.match(texto); m.hasMatch())
            QThread::msleep(qMin(60000UL, m.captured(1).toULong()));
        // The parser sets Estado itself when it succeeds, "noopen" included; when it returns false
        // it leaves Estado alone, so it is set here.
        if (!Leer_Toc_Texto(texto, toc)) toc.Estado = tEstadoToc::NoAbre;
        return toc;
    }

   private:
    QStringList m_ficheros;
};

}  // namespace

bool Leer_Toc_Texto(const QString& Texto, trTocCd& Toc) {
    Toc.Pistas.clear();
    Toc.Lba_Final = 0;
    Toc.Primera = 1;
    bool final = false;
    // Drops the tracks gathered so far, so that a refused text never leaves half a list.
    const auto fallo = [&Toc](const QString& Motivo) {
        Toc.Error = Motivo;
        Toc.Pistas.clear();
        return false;
    };
    for (QString linea : Texto.split(QLatin1Char('\n'))) {
        // Comments are cut before the words are split, so a "#" inside a "noopen" reason ends the
        // reason too.
        const int comentario = linea.indexOf(QLatin1Char('#'));
        if (comentario >= 0) linea.truncate(comentario);
        const QStringList p = linea.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p.isEmpty()) continue;
        const QString clave = p[0].toLower();
        if (clave == QLatin1String("spin") && p.size() == 2) continue;  // the reader's wait, not the disc's
        if (clave == QLatin1String("nodisc") && p.size() == 1) {
            Toc.Estado = tEstadoToc::SinDisco;
            return true;
        }
        if (clave == QLatin1String("noopen")) {
            Toc.Estado = tEstadoToc::NoAbre;
            Toc.Error = p.mid(1).join(QLatin1Char(' '));
            return true;
        }
        // Stays false for a line of one word, so a bare "track" is refused by the check below.
        bool ok = false;
        const int lba = p.size() >= 2 ? p[1].toInt(&ok) : 0;
        // 99 tracks of at most 100 minutes: anything past that is no disc.
        if (!ok || lba < 0 || lba > 100 * 60 * 75) return fallo(QStringLiteral("not a table of contents: ") + linea.trimmed());
        if (clave == QLatin1String("track") && !final && Toc.Pistas.size() < 99 &&
            (p.size() == 2 || (p.size() == 3 && (p[2] == QLatin1String("data") || p[2] == QLatin1String("audio"))))) {
            // Starts must strictly increase: 0, 15000, 15000 is refused, as the second track would
            // have no length.
            if (!Toc.Pistas.isEmpty() && lba <= Toc.Pistas.last().Lba)
                return fallo(QStringLiteral("the tracks do not follow each other"));
            Toc.Pistas.push_back({lba, p.size() == 3 && p[2] == QLatin1String("data")});
        } else if (clave == QLatin1String("leadout") && p.size() == 2 && !final) {
            // From here on a further track or a second lead-out falls through to the error branch,
            // so the lead-out closes the list.
            final = true;
            Toc.Lba_Final = lba;
        } else {
            return fallo(QStringLiteral("not a table of contents: ") + linea.trimmed());
        }
    }
    // The lead-out gives the last track its end, so it must lie beyond that track's start: "track
    // 0" with "leadout 0" fails, with "leadout 20000" it passes.
    if (Toc.Pistas.isEmpty() || !final || Toc.Lba_Final <= Toc.Pistas.last().Lba)
        return fallo(QStringLiteral("the table of contents has no tracks or no lead-out after them"));
    bool audio = false;
    // One audio track is enough for Leido. A disc of data tracks alone becomes SinAudio, yet keeps
    // its tracks and still returns true.
    for (const trPistaCd& t : Toc.Pistas) audio = audio || !t.Datos;
    Toc.Estado = audio ? tEstadoToc::Leido : tEstadoToc::SinAudio;
    return true;
}

std::unique_ptr<tLectorCd> Crear_Lector_Cd_Fijo(const QString& Carpeta) {
    return std::make_unique<tLectorCdFijo>(Carpeta);
}

std::unique_ptr<tLectorCd> Crear_Lector_Cd() {
    const QString carpeta = qEnvironmentVariable("TEVO_CD_FIXTURES");
    // A variable set to nothing counts as not set, and the real drives are used.
    if (!carpeta.isEmpty()) return Crear_Lector_Cd_Fijo(carpeta);
    return Crear_Lector_Cdio();
}
