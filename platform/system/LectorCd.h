// The audio CD's table of contents as the CD look-up reads it: the computer's CD drives and,
// for one of them, where each track starts and where the lead-out lies. One small interface
// with two readers behind it: the real drives through libcdio, and a folder of table-of-contents
// fixtures, chosen with the environment variable TEVO_CD_FIXTURES, which tests and
// demonstrations on a machine without a drive use.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// One track: its first sector counted from the start of the program area (the first audio
// track usually at 0; the protocols' frame offset adds the 150-sector pre-gap) and whether it
// holds data rather than audio (an enhanced CD's last track).
struct trPistaCd {
    int Lba = 0;
    bool Datos = false;
};

enum class tEstadoToc {
    Leido,      // the tracks and lead-out are there
    SinDisco,   // the drive opened but holds no disc
    SinAudio,   // a disc without one audio track
    NoAbre,     // the drive could not be opened (Error says why)
    SinUnidad,  // no such drive
};

struct trTocCd {
    tEstadoToc Estado = tEstadoToc::SinUnidad;
    QString Unidad;            // the drive's name as listed
    QString Error;             // NoAbre: the reason, naming a missing permission when it is that
    int Primera = 1;           // the number of the first track
    QVector<trPistaCd> Pistas;  // disc order
    int Lba_Final = 0;         // the lead-out's first sector, counted as the tracks' starts
};

class tLectorCd {
   public:
    virtual ~tLectorCd() = default;
    // The drives' names, in the order Leer_Toc takes them.
    virtual QStringList Unidades() = 0;
    virtual trTocCd Leer_Toc(int Unidad) = 0;
};

// The fixture folder when TEVO_CD_FIXTURES names one, otherwise the computer's drives.
std::unique_ptr<tLectorCd> Crear_Lector_Cd();
// The computer's drives through libcdio; Unidades_Extra are read as drives too (a disc image's
// cue sheet, for tests of the library's own reading).
std::unique_ptr<tLectorCd> Crear_Lector_Cdio(const QStringList& Unidades_Extra = {});
// Every "*.toc" file of Carpeta is a drive named after the file (sorted by name). A file holds
// lines "track LBA" or "track LBA data", then "leadout LBA"; or the single line "nodisc"; or
// "noopen REASON" for a drive that cannot be opened; a line "spin MS" makes the drive take that
// many milliseconds to answer, as a real one spinning up does. '#' starts a comment. A missing
// folder has no drives; a file that does not read as a table of contents is a drive that cannot be opened.
std::unique_ptr<tLectorCd> Crear_Lector_Cd_Fijo(const QString& Carpeta);
// Reads one fixture's text (the format above) into Toc; false with Toc.Error set when it is not one.
bool Leer_Toc_Texto(const QString& Texto, trTocCd& Toc);
