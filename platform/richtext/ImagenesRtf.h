// Pictures in a rich-text document: inserted from a file embedded (the file's bytes kept in
// the document) or linked (only its path kept, the picture read from the file to be shown),
// and linked pictures made embedded when the document is to carry its pictures itself.
#pragma once

#include <QImage>
#include <QString>

class QTextCursor;
class QTextDocument;

// The picture a linked picture names, read when it is a local file of reasonable size that
// decodes as a picture; anything else (a device, a folder, a missing or huge file) is never
// opened, and an empty picture comes back.
QImage Leer_Imagen_Vinculada_Rtf(const QString& Ruta);

// Inserts the picture of a file at the cursor, no wider than Ancho_Maximo pixels (its ratio
// kept). False with the reason in Error when the file is no picture that can be read.
bool Insertar_Imagen_Rtf(QTextCursor& Cursor, const QString& Fichero, bool Vinculada, double Ancho_Maximo,
                         QString* Error);
// Makes every linked picture of the document embedded (its picture becomes part of the
// document). Returns how many changed.
int Incrustar_Imagenes_Vinculadas_Rtf(QTextDocument* Documento);
