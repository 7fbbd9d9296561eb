// Overwriting files several times before they are deleted, so that their former content cannot be
// read back through the file system: zeros, then 0xFF bytes, then random data, in 64 KiB blocks.
// On journaling or copy-on-write file systems and on SSDs the old blocks may survive elsewhere;
// the overwrite does what the file system lets a program do, nothing more.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

// Progress of a wipe; setting Cancelar stops the work after the current step.
// Hechas: passes done so far; Total: the passes of this file.
using tEventoPasadaWipe = std::function<void(int Hechas, int Total, bool& Cancelar)>;
// Nombre: the file just overwritten; Porcentaje: the share of the list done.
using tEventoFicheroWipe = std::function<void(const QString& Nombre, int Porcentaje, bool& Cancelar)>;
// Porcentaje: the share of the list deleted.
using tEventoBorradoWipe = std::function<void(int Porcentaje, bool& Cancelar)>;

constexpr int TAMANO_BLOQUE_WIPE = 64 * 1024;
constexpr int MAX_PASADAS_WIPE = 10;

// A block of random bytes, each the low byte of a random number below 1024.
QByteArray Bloque_Aleatorio_Wipe();

// Round(Parte / Total × 100), halves to even; 0 for an empty total.
int Porcentaje_Wipe(qint64 Parte, qint64 Total);

// Overwrites the whole of an open read/write file Pasadas times (0 counts as 1, more than 10 as
// 10): the first pass writes zeros, the second 0xFF bytes, every later one Aleatorio (a block of
// TAMANO_BLOQUE_WIPE bytes). Each pass writes exactly the file's size from its start, beginning
// inside the pattern at a random offset, and reaches the disk before Evento is called. False when
// Evento asked to cancel. Write and flush failures throw EErrorEntradaSalida.
bool Sobrescribir_Fichero(QFile& Fichero, const QByteArray& Aleatorio, quint8 Pasadas,
                          const tEventoPasadaWipe& Evento = {});

// Overwrites every file of Lista in order (see Sobrescribir_Fichero), with one random block for
// the whole call. A path that names no regular file (missing, a folder, a symbolic link, whose
// target may lie anywhere) is passed over without any event. Evento_Fichero follows each file with
// the share of the list done. False for an empty list or when cancelled; the files after a cancel
// are not touched. A file that cannot be opened throws EErrorEntradaSalida naming it.
bool Sobrescribir_Ficheros(const QStringList& Lista, quint8 Pasadas, const tEventoFicheroWipe& Evento_Fichero = {},
                           const tEventoPasadaWipe& Evento_Pasada = {});

// Deletes every file of Lista in order; a file that cannot be deleted is passed over and the
// result is then False, so that the caller reports it (a file already gone counts as deleted).
// Evento follows each file with the share of the list done. False too for an empty list or when
// cancelled.
bool Borrar_Lista_Ficheros(const QStringList& Lista, const tEventoBorradoWipe& Evento = {});

// Lets the windows repaint during long work without running anything else (no input, timers or
// sockets), so that no other command can start meanwhile.
void Pintar_Ventanas_Pendientes();
