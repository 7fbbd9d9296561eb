// The key the songs of an album being added are kept under until the album exists. Songs are
// posted at once, while the album is still being edited; they cannot wait under the key the
// album is expected to receive (the last key given plus one), which another user's album, or a
// server sequence that skipped values, would take. They wait instead under a provisional key
// of this editor run, a negative number no album has, and move to the album's key in the same
// transaction as the album's insert.
#pragma once

#include <QVector>
#include <QtGlobal>

class TFormModuloDatos;

// A negative key no song holds now.
qint64 Nueva_Clave_Provisional(TFormModuloDatos& M);
// The number of songs under the key.
int Contar_Canciones(TFormModuloDatos& M, qint64 Album);
// Moves the songs waiting under the provisional key to the album (inside the caller's
// transaction, which the album's insert holds).
void Trasladar_Canciones(TFormModuloDatos& M, qint64 Provisional, qint64 Album);
// Deletes (Borrar) or unlinks (pAlbum cleared) every song under the key, all or none; for any
// key, a provisional one included.
void Soltar_Canciones(TFormModuloDatos& M, qint64 Album, bool Borrar);
// Songs left under a provisional key by a run that ended while an album was being added: they
// lose the album they never got (in multi-user mode only the connected user's own). The
// number of songs unlinked.
int Desvincular_Canciones_Huerfanas(TFormModuloDatos& M);

// Of the albums listed before a deletion, those no longer in BdMusica.
QVector<qint64> Albumes_Borrados(TFormModuloDatos& M, const QVector<qint64>& Listados);
// Deletes or unlinks the songs of those albums, all in one transaction.
void Soltar_Canciones_Albumes(TFormModuloDatos& M, const QVector<qint64>& Albumes, bool Borrar);
