// Reads RTF into a QTextDocument: paragraphs and character formats, alignment, indents and
// spacing, lists, tables, pictures, hyperlinks, page breaks, and the header and footer into
// documents of their own. Written for documents from our own writer and from common word
// processors; input from anywhere is bounded (group depth, input size) and never crashes or
// hangs the reader, whatever the bytes.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

struct tLimitesRtf {
    int Profundidad_Maxima = 1000;                // nested groups
    qsizetype Tamano_Maximo = 64 * 1024 * 1024;   // bytes of RTF accepted at all
};

// True when the bytes start like an RTF document ("{\rtf", leading blanks allowed).
bool Es_Rtf(const QByteArray& Datos);

class tLectorRtf {
   public:
    explicit tLectorRtf(const tLimitesRtf& Limites = tLimitesRtf()) : m_limites(Limites) {}

    // Replaces the contents of Cuerpo (and of Cabecera and Pie, when given, with the first
    // header and footer of the document). False, with Error(), when the input is not RTF or
    // breaks a limit; the documents are then left empty, so a caller never stores half a
    // document as if it had been read.
    bool Leer(const QByteArray& Rtf, QTextDocument* Cuerpo, QTextDocument* Cabecera = nullptr,
              QTextDocument* Pie = nullptr);
    const QString& Error() const { return m_error; }
    // The last document read ended before its root group closed (a file cut short): what was
    // there is read, and a caller that must not take half a document for a whole one asks this.
    bool Cortado() const { return m_cortado; }

   private:
    tLimitesRtf m_limites;
    QString m_error;
    bool m_cortado = false;
};
