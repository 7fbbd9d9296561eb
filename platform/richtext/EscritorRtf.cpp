/*
 * Turns a rich text body, with an optional header and footer, into one RTF byte string. The work
 * goes in two passes over the documents: the first gathers fonts, colours and lists into tables,
 * the second writes the tables and then the text, which refers to them by number. The tables stand
 * at the head of the output, so whatever the text refers to has to be gathered before they are
 * written. In the second pass frames lead to tables and blocks, blocks to fragments, and fragments
 * to text, pictures or the special objects, each step appending to one shared buffer. Lengths are
 * held in pixels by Qt and leave here as twips.
 */
#include "platform/richtext/EscritorRtf.h"

#include "platform/richtext/CodificacionRtf.h"
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/LogRichText.h"
#include "platform/richtext/ObjetosRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace {

// An inch is 1440 twips and 96 pixels, so a pixel is 1440 / 96 = 15 twips.
constexpr double Twips_Por_Pixel = 15.0;
constexpr int Ancho_Texto_Twips = 9360;  // 6.5 inches: the text width of a letter or A4 page

// RTF numbers are signed 16-bit values. Absurd sizes (a style pasted from HTML can ask for a
// billion pixels) are held at the nearest value RTF can carry, so nothing overflows on the way
// and a reader gets a number it can take.
constexpr int Maximo_Rtf = 32767;

// Clamps before rounding, because the rounding to int has to start from a value that fits. A
// billion pixels times 15 ends as 32767. NaN becomes 0 first and is then clamped like any number,
// so with a Minimo of 1 it gives 1.
int Acotar(double v, int Minimo = -Maximo_Rtf, int Maximo = Maximo_Rtf) {
    if (std::isnan(v)) v = 0;
    return qRound(qBound(double(Minimo), v, double(Maximo)));
}

// Minimo is raised to 0 or 1 by callers whose control word must not carry a negative or a zero.
QByteArray Num(double v, int Minimo = -Maximo_Rtf) { return QByteArray::number(Acotar(v, Minimo)); }

// Serves one call of Escribir: the fonts, colours, lists and page count stay in the object
// afterwards, and a second call would number on top of them.
class tEscritor {
   public:
    QByteArray Escribir(const QTextDocument& Cuerpo, const QTextDocument* Cabecera, const QTextDocument* Pie);

   private:
    void Recoger(const QTextDocument& Doc);
    QString Familia(const QTextDocument& Doc, const QTextCharFormat& f) const;
    double Puntos(const QTextDocument& Doc, const QTextCharFormat& f) const;
    int Indice_Color(const QColor& c);
    QByteArray Escapar(const QString& Texto) const;

    void Recoger_Formato(const QTextDocument& Doc, const QTextCharFormat& f);
    void Escribir_Marco(const QTextDocument& Doc, QTextFrame* Marco, bool En_Tabla);
    void Escribir_Tabla(const QTextDocument& Doc, QTextTable* Tabla);
    void Escribir_Bloque(const QTextDocument& Doc, const QTextBlock& Bloque, bool En_Tabla, bool Fin_Celda);
    void Escribir_Fragmento(const QTextDocument& Doc, const QTextFragment& Fragmento);
    void Escribir_Objeto(const QTextDocument& Doc, const QTextCharFormat& f, int Posicion);
    void Escribir_Imagen(const QTextDocument& Doc, const QTextImageFormat& Formato);
    void Escribir_Listas(const QTextDocument& Cuerpo);
    void Escribir_Estilos(const QTextDocument& Cuerpo);
    void Escribir_Pagina(const QTextDocument& Cuerpo);
    QByteArray Props_Caracter(const QTextDocument& Doc, const QTextCharFormat& f);
    QByteArray Props_Parrafo(const QTextDocument& Doc, const QTextBlockFormat& f);

    // The output so far. The writing methods append to it in document order, while the Props
    // methods return their piece for the caller to place.
    QByteArray m_rtf;
    // A family's position here is its \f number.
    QStringList m_fuentes;
    // A colour's position is its number in the colour table. Entry 0 is an unused place for RTF's
    // automatic colour, so real colours start at 1.
    QVector<QColor> m_colores{QColor()};
    QHash<const QTextList*, int> m_listas;  // list → its \ls number
    // The same lists in the order they were found; list i gets \ls i + 1, and the outline takes
    // the number after the last.
    QVector<const QTextList*> m_orden_listas;
    bool m_hay_esquema = false;  // some paragraph is in the outline
    int m_paginas = -1;          // the body's page count, worked out when a field needs it
    // Set at the start of Escribir and compared by address, to tell the body from the header and
    // footer.
    const QTextDocument* m_cuerpo = nullptr;
};

// The first family the format names, or else the document's default. Gathering and writing both go
// through here, so the name looked up in m_fuentes is spelled as it was stored.
QString tEscritor::Familia(const QTextDocument& Doc, const QTextCharFormat& f) const {
    const QStringList familias = f.fontFamilies().toStringList();
    if (!familias.isEmpty() && !familias.first().isEmpty()) return familias.first();
    return Doc.defaultFont().family();
}

double tEscritor::Puntos(const QTextDocument& Doc, const QTextCharFormat& f) const {
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0) return f.fontPointSize();
    const QFont d = Doc.defaultFont();
    if (d.pointSizeF() > 0) return d.pointSizeF();
    // 96 pixels and 72 points make an inch: 16 pixels are 16 * 0.75 = 12 points.
    if (d.pixelSize() > 0) return d.pixelSize() * 0.75;
    return 12;
}

// Finds the colour or adds it, so this lookup can grow the table. Once the colour table has been
// written, a new colour would get a number that no entry stands behind; every colour has to pass
// through here during the gathering.
int tEscritor::Indice_Color(const QColor& c) {
    const QColor rgb = c.toRgb();
    // Starts at 1 so that no colour is matched with the automatic entry. rgb() leaves out the
    // alpha, so two colours that differ only in transparency share a number.
    for (int i = 1; i < m_colores.size(); ++i)
        if (m_colores[i].rgb() == rgb.rgb()) return i;
    m_colores.append(rgb);
    return int(m_colores.size()) - 1;
}

// The conditions on the two brushes are the same as in Props_Caracter: what is written there as a
// number must have been registered here.
void tEscritor::Recoger_Formato(const QTextDocument& Doc, const QTextCharFormat& f) {
    const QString familia = Familia(Doc, f);
    if (!m_fuentes.contains(familia)) m_fuentes.append(familia);
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        Indice_Color(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        Indice_Color(f.background().color());
}

// Runs once for each document and adds to the same tables, so body, header and footer share one
// numbering.
void tEscritor::Recoger(const QTextDocument& Doc) {
    // The body is gathered first, so its default font becomes font 0, the one \deff0 names in the
    // RTF header.
    if (!m_fuentes.contains(Doc.defaultFont().family())) m_fuentes.append(Doc.defaultFont().family());
    for (const tEstiloRtf& e : Leer_Datos_Doc_Rtf(&Doc).Estilos) {
        Recoger_Formato(Doc, e.Caracter);
        if (e.Parrafo.hasProperty(QTextFormat::BackgroundBrush)) Indice_Color(e.Parrafo.background().color());
    }
    // Walks the blocks in document order, those inside table cells included, so tables need no
    // pass of their own for their text.
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
        if (Nivel_Esquema(b) >= 0) m_hay_esquema = true;
        if (b.blockFormat().hasProperty(QTextFormat::BackgroundBrush) && b.blockFormat().background().style() != Qt::NoBrush)
            Indice_Color(b.blockFormat().background().color());
        QTextList* l = b.textList();
        // The outline's lists are one RTF list, written apart.
        if (l && !l->format().boolProperty(PropRtf::Lista_Esquema) && !m_listas.contains(l)) {
            // The number is taken before the append: the first list finds an empty vector and gets
            // 0 + 1 = 1. Zero stays free, as \ls0 means no list.
            m_listas.insert(l, int(m_orden_listas.size()) + 1);
            m_orden_listas.append(l);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) Recoger_Formato(Doc, it.fragment().charFormat());
    }
}

QByteArray tEscritor::Escapar(const QString& Texto) const {
    QByteArray r;
    r.reserve(Texto.size());
    for (const QChar ch : Texto) {
        const char16_t u = ch.unicode();
        switch (u) {
            case u'\\': r += "\\\\"; continue;
            case u'{': r += "\\{"; continue;
            case u'}': r += "\\}"; continue;
            // The space after a control word such as \tab ends the word and is swallowed by the
            // reader; without it the next letter would be read as part of the name.
            case u'\t': r += "\\tab "; continue;
            case 0x2028: case u'\n': case u'\r': r += "\\line "; continue;
            case 0x00A0: r += "\\~"; continue;
            case 0x00AD: r += "\\-"; continue;
            case 0x2011: r += "\\_"; continue;
            default: break;
        }
        if (u >= 0x20 && u < 0x80) {
            r += char(u);
            continue;
        }
        const int b = Byte_Ansi_De(ch);
        if (b >= 0x80) {
            // Two hex digits are what \' takes. The byte is read in code page 1252, which the RTF
            // header declares.
            r += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            // \uN takes a signed 16-bit number; one '?' follows for readers without Unicode.
            r += "\\u" + QByteArray::number(int(qint16(u))) + " ?";
        }
    }
    return r;
}

// Writes the list table and then the override table. Paragraphs do not name a list directly: their
// \ls number picks an override, which holds the \listid of the list.
void tEscritor::Escribir_Listas(const QTextDocument& Cuerpo) {
    if (m_orden_listas.isEmpty() && !m_hay_esquema) return;
    m_rtf += "{\\*\\listtable\n";
    if (m_hay_esquema) {
        // The outline: one list of nine levels, named so that our reader knows it; a level's
        // text holds the previous levels' numbers when it includes them.
        const QList<tNivelEsquema> niveles = Esquema_Documento(&Cuerpo);
        m_rtf += "{\\list\\listtemplateid1\\listhybrid0\n";
        for (int nivel = 0; nivel < 9; ++nivel) {
            const tNivelEsquema& n = niveles[nivel];
            // 255 is RTF's code for a level without a number, kept for the styles the switch does
            // not list.
            int nfc = 255;
            switch (n.Estilo) {
                case QTextListFormat::ListDecimal: nfc = 0; break;
                case QTextListFormat::ListUpperRoman: nfc = 1; break;
                case QTextListFormat::ListLowerRoman: nfc = 2; break;
                case QTextListFormat::ListUpperAlpha: nfc = 3; break;
                case QTextListFormat::ListLowerAlpha: nfc = 4; break;
                default: break;
            }
            QByteArray texto, posiciones;
            int largo = 0;
            // Adds the placeholder for the number of level k, and notes where it stands. RTF
            // counts these places in characters from 1, so the length grows before the position is
            // written.
            auto marcador = [&](int k) {
                texto += "\\'0" + QByteArray::number(k);
                ++largo;
                posiciones += "\\'" + QByteArray::number(largo, 16).rightJustified(2, '0');
            };
            if (nfc != 255) {
                // With the previous levels included, the third level (nivel 2) gives placeholder
                // 0, a period, placeholder 1, a period, placeholder 2. The placeholders stand at
                // 1, 3 and 5, and the length is 5 before Despues is added.
                if (n.Previos) {
                    for (int k = 0; k < nivel; ++k) {
                        marcador(k);
                        texto += '.';
                        ++largo;
                    }
                } else {
                    texto += Escapar(n.Antes);
                    // Counts the characters of the text and not the bytes written for them: a
                    // character escaped in four bytes is still one for the reader.
                    largo += int(n.Antes.size());
                }
                marcador(nivel);
            }
            texto += Escapar(n.Despues);
            largo += int(n.Despues.size());
            // The length goes first, as one byte in hex, which is why it is held at 255. The
            // \levelnumbers list must agree with the placeholders in the text, or a reader would
            // put the numbers in the wrong place.
            m_rtf += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" + QByteArray::number(nfc) +
                     "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1{\\leveltext\\'" +
                     QByteArray::number(qMin(largo, 255), 16).rightJustified(2, '0') + texto + ";}{\\levelnumbers" +
                     posiciones + ";}\\fi-360\\li" + QByteArray::number(n.Sangria * (nivel + 1)) + "}\n";
        }
        m_rtf += "{\\listname Outline;}\\listid1}\n";
    }
    // Each ordinary list gets nine equal levels, differing in indent and, when numbered, in the
    // placeholder. The level a paragraph uses comes from its own \ilvl, so whichever one it names
    // is there.
    for (int i = 0; i < m_orden_listas.size(); ++i) {
        const QTextListFormat f = m_orden_listas[i]->format();
        int nfc = 0;
        QByteArray marca;
        switch (f.style()) {
            // 23 is RTF's code for a bullet; the mark itself then goes into the level's text.
            case QTextListFormat::ListDisc: nfc = 23; marca = "\\u8226 ?"; break;
            case QTextListFormat::ListCircle: nfc = 23; marca = "o"; break;
            case QTextListFormat::ListSquare: nfc = 23; marca = "\\u9642 ?"; break;
            case QTextListFormat::ListLowerAlpha: nfc = 4; break;
            case QTextListFormat::ListUpperAlpha: nfc = 3; break;
            case QTextListFormat::ListLowerRoman: nfc = 2; break;
            case QTextListFormat::ListUpperRoman: nfc = 1; break;
            default: nfc = 0; break;
        }
        m_rtf += "{\\list\\listtemplateid" + QByteArray::number(1000 + i + 1) + "\\listsimple0\n";
        for (int nivel = 0; nivel < 9; ++nivel) {
            m_rtf += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" + QByteArray::number(nfc) +
                     "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
            // A bullet is one character with no number in it, so \levelnumbers stays empty. A
            // numbered level is two characters, the placeholder and a period, with the placeholder
            // at position 1.
            if (nfc == 23)
                m_rtf += "{\\leveltext\\'01" + marca + ";}{\\levelnumbers;}";
            else
                m_rtf += "{\\leveltext\\'02\\'0" + QByteArray::number(nivel) + ".;}{\\levelnumbers\\'01;}";
            m_rtf += "\\fi-360\\li" + QByteArray::number(720 * (nivel + 1)) + "}\n";
        }
        // Ids run from 1001 for the first list, clear of the outline's id 1. The override table
        // below repeats the same sum.
        m_rtf += "\\listid" + QByteArray::number(1000 + i + 1) + "}\n";
    }
    m_rtf += "}\n{\\*\\listoverridetable\n";
    for (int i = 0; i < m_orden_listas.size(); ++i)
        m_rtf += "{\\listoverride\\listid" + QByteArray::number(1000 + i + 1) + "\\listoverridecount0\\ls" +
                 QByteArray::number(i + 1) + "}\n";
    if (m_hay_esquema)
        m_rtf += "{\\listoverride\\listid1\\listoverridecount0\\ls" + QByteArray::number(m_orden_listas.size() + 1) +
                 "}\n";
    m_rtf += "}\n";
}

// Writes a picture as a link or as data in hex. Bytes that are already PNG or JPEG go out as they
// are, without being decoded and packed again.
void tEscritor::Escribir_Imagen(const QTextDocument& Doc, const QTextImageFormat& Formato) {
    if (Formato.boolProperty(PropRtf::Vinculada)) {
        // A linked picture stays a link: its path, and the size it is shown at.
        QString ruta = QDir::toNativeSeparators(Formato.name());
        // Inside a field a backslash starts a switch, so the path needs each one doubled. Escapar
        // then doubles them again for RTF: C:\a becomes C:\\a in the field and C:\\\\a in the
        // output.
        ruta.replace(QLatin1String("\\"), QLatin1String("\\\\"));
        ruta.replace(QLatin1Char('"'), QStringLiteral("%22"));
        // The \d switch tells the reader not to store the picture's data in the document. A width
        // or height that is not set goes out as 1 twip, since the minimum given to Num is 1.
        m_rtf += "{\\field{\\*\\fldinst INCLUDEPICTURE \"" + Escapar(ruta) + "\" \\\\d}{\\fldrslt{\\pict\\picwgoal" +
                 Num(Formato.width() * Twips_Por_Pixel, 1) + "\\pichgoal" + Num(Formato.height() * Twips_Por_Pixel, 1) +
                 "}}}";
        return;
    }
    const QVariant recurso = Doc.resource(QTextDocument::ImageResource, QUrl(Formato.name()));
    QByteArray datos;
    QImage imagen;
    // A resource may be held as encoded bytes or as a decoded picture. Another kind of value
    // leaves both variables empty, and the picture is then skipped below.
    if (recurso.userType() == QMetaType::QByteArray) datos = recurso.toByteArray();
    else if (recurso.userType() == QMetaType::QImage) imagen = recurso.value<QImage>();
    else if (recurso.userType() == QMetaType::QPixmap) imagen = recurso.value<QPixmap>().toImage();
    QByteArray tipo;
    QSize tamano;
    // The kind is told by the first bytes, not by the name, which may have no extension or a wrong
    // one.
    if (datos.startsWith("\x89PNG")) tipo = "\\pngblip";
    else if (datos.startsWith("\xFF\xD8")) tipo = "\\jpegblip";
    if (!tipo.isEmpty()) {
        QBuffer b(&datos);
        b.open(QIODevice::ReadOnly);
        // QImageReader is asked only for the size here; the picture is not decoded in full.
        tamano = QImageReader(&b).size();
    } else {
        // GIF, BMP and pictures held decoded have no RTF picture type of their own: PNG keeps them whole.
        if (imagen.isNull() && !datos.isEmpty()) imagen.loadFromData(datos);
        if (imagen.isNull()) {
            qCDebug(lcRichText) << "picture" << Formato.name() << "has no data, not written";
            return;
        }
        // The buffer is opened over the same array that held the original bytes, so they are
        // cleared before the PNG takes their place.
        datos.clear();
        QBuffer b(&datos);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "PNG");
        tipo = "\\pngblip";
        tamano = imagen.size();
    }
    if (!tamano.isValid()) tamano = QSize(1, 1);
    // The size shown and the size of the data are separate: \picw and \pich give the picture's own
    // pixels, the goal words the size on the page. A side that the format leaves unset takes the
    // picture's own, so 100 pixels of width become 1500 twips.
    const double ancho = Formato.width() > 0 ? Formato.width() : tamano.width();
    const double alto = Formato.height() > 0 ? Formato.height() : tamano.height();
    // A picture placed by its paragraph is a shape holding the picture.
    const bool parrafo = Formato.boolProperty(PropRtf::Anclaje_Parrafo);
    if (parrafo) m_rtf += "{\\shp{\\*\\shpinst\\shpbxcolumn\\shpbypara\\shpwr3{\\sp{\\sn pib}{\\sv ";
    m_rtf += "{\\pict" + tipo + "\\picw" + QByteArray::number(tamano.width()) + "\\pich" +
             QByteArray::number(tamano.height()) + "\\picwgoal" + Num(ancho * Twips_Por_Pixel) + "\\pichgoal" +
             Num(alto * Twips_Por_Pixel) + "\n";
    const QByteArray hex = datos.toHex();
    // The hex is cut into lines of 128 digits, 64 bytes each; readers pass over the line breaks
    // inside picture data.
    for (qsizetype i = 0; i < hex.size(); i += 128) m_rtf += hex.mid(i, 128) + '\n';
    m_rtf += "}";
    // Closes the four groups still open: \sv, \sp, \shpinst and \shp.
    if (parrafo) m_rtf += "}}}}";
}

// Builds the character properties for text, fields, hidden text and the style sheet. It returns no
// trailing space, so a caller that puts text straight after it must add one.
QByteArray tEscritor::Props_Caracter(const QTextDocument& Doc, const QTextCharFormat& f) {
    // \fs counts half points, so 11 points are \fs22 and a size like 10.5 is kept as \fs21. A
    // family missing from the table falls back to font 0.
    QByteArray p = "\\f" + QByteArray::number(qMax(0, int(m_fuentes.indexOf(Familia(Doc, f))))) + "\\fs" +
                   Num(Puntos(Doc, f) * 2, 1);
    // Medium is still written as normal weight: RTF's \b is only on or off, and it starts above
    // Medium.
    if (f.fontWeight() > QFont::Medium) p += "\\b";
    if (f.fontItalic()) p += "\\i";
    switch (f.underlineStyle()) {
        case QTextCharFormat::NoUnderline: break;
        case QTextCharFormat::DashUnderline: p += "\\uldash"; break;
        case QTextCharFormat::DotLine: p += "\\uld"; break;
        case QTextCharFormat::DashDotLine: p += "\\uldashd"; break;
        case QTextCharFormat::DashDotDotLine: p += "\\uldashdd"; break;
        case QTextCharFormat::WaveUnderline: p += "\\ulwave"; break;
        // Any other style that draws a line becomes a plain underline.
        default: p += "\\ul"; break;
    }
    if (f.fontStrikeOut()) p += "\\strike";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p += "\\cf" + QByteArray::number(Indice_Color(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p += "\\highlight" + QByteArray::number(Indice_Color(f.background().color()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p += "\\super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p += "\\sub";
    return p;
}

// Writes one special object, which stands in the text as a single character with its data in the
// format. Posicion is its place in Doc, needed to find the page a field falls on.
void tEscritor::Escribir_Objeto(const QTextDocument& Doc, const QTextCharFormat& f, int Posicion) {
    const QString nombre = f.stringProperty(PropRtf::Nombre);
    switch (f.objectType()) {
        case ObjMarcadorInicio: m_rtf += "{\\*\\bkmkstart " + Escapar(nombre) + "}"; return;
        case ObjMarcadorFin: m_rtf += "{\\*\\bkmkend " + Escapar(nombre) + "}"; return;
        case ObjOculto:
            // \v hides the text inside this group only; the closing brace ends it.
            m_rtf += "{\\v" + Props_Caracter(Doc, f) + ' ' + Escapar(f.stringProperty(PropRtf::Texto_Oculto)) + '}';
            return;
        case ObjLinea: m_rtf += "{\\field{\\*\\fldinst HRULE}{\\fldrslt }}"; return;
        case ObjCampo: {
            const auto tipo = tCampoRtf(f.intProperty(PropRtf::Tipo_Campo));
            QByteArray instruccion;
            switch (tipo) {
                case tCampoRtf::Pagina: instruccion = "PAGE"; break;
                case tCampoRtf::Siguiente: instruccion = "NEXTPAGE"; break;
                case tCampoRtf::Anterior: instruccion = "PRIORPAGE"; break;
                case tCampoRtf::Paginas: instruccion = "NUMPAGES"; break;
                case tCampoRtf::Fecha: instruccion = "DATE"; break;
                case tCampoRtf::Nombre:
                    // The name goes between double quotes in the instruction, so a quote inside it
                    // becomes an apostrophe, or it would end the name early.
                    instruccion = "MERGEFIELD \"" + Escapar(QString(nombre).replace(QLatin1Char('"'), QLatin1Char('\''))) + '"';
                    break;
                case tCampoRtf::Otro: break;
            }
            // The result the field shows now: its page when the document is laid out in pages
            // (a header's or footer's, the first page's).
            // A document never laid out in pages keeps the result it was read with.
            const bool paginado = m_cuerpo && m_cuerpo->pageSize().height() > 0;
            QString resultado;
            if (!paginado && f.hasProperty(PropRtf::Resultado)) {
                resultado = f.stringProperty(PropRtf::Resultado);
            } else {
                // Only positions in the body have a page that can be looked up. A header or footer
                // is written once for many pages, and shows the number of the first.
                const int pagina = &Doc == m_cuerpo ? Pagina_De_Posicion_Rtf(&Doc, Posicion) : 1;
                // Counting pages can force a layout of the whole document, so it is done once, for
                // the first field that gets here, and kept.
                if (m_paginas < 0) m_paginas = paginado ? m_cuerpo->pageCount() : 1;
                // The total is never given as less than the field's own page.
                resultado = Texto_Campo_Rtf(f, pagina, qMax(pagina, m_paginas));
            }
            // A kind with no instruction of its own is written as plain text, so the reader shows
            // its last result.
            if (instruccion.isEmpty()) {
                m_rtf += '{' + Props_Caracter(Doc, f) + ' ' + Escapar(resultado) + '}';
                return;
            }
            // The field's format around it too: a reader gives the field the format it stands in.
            const QByteArray props = Props_Caracter(Doc, f);
            m_rtf += '{' + props + "{\\field{\\*\\fldinst " + instruccion + "}{\\fldrslt{" + props + ' ' +
                     Escapar(resultado) + "}}}}";
            return;
        }
        default: return;
    }
}

void tEscritor::Escribir_Fragmento(const QTextDocument& Doc, const QTextFragment& Fragmento) {
    const QTextCharFormat f = Fragmento.charFormat();
    if (f.isImageFormat()) {
        // Qt joins neighbouring characters of equal format into one fragment, so the same picture
        // twice in a row is one fragment of length 2. Each character is one picture.
        for (int i = 0; i < Fragmento.length(); ++i) Escribir_Imagen(Doc, f.toImageFormat());
        return;
    }
    if (Es_Objeto_Rtf(f)) {
        for (int i = 0; i < Fragmento.length(); ++i) Escribir_Objeto(Doc, f, Fragmento.position() + i);
        return;
    }
    // Named anchors have no length in Qt, so the bookmark opens and closes at once, just before
    // the text.
    for (const QString& nombre : f.anchorNames())
        m_rtf += "{\\*\\bkmkstart " + Escapar(nombre) + "}{\\*\\bkmkend " + Escapar(nombre) + "}";
    // Each fragment is a group of its own, so its format ends at the closing brace and nothing has
    // to be switched off for the next.
    m_rtf += '{' + Props_Caracter(Doc, f) + ' ' + Escapar(Fragmento.text()) + '}';
}

// Holds the paragraph properties that blocks and styles share. Left margin and first line are left
// to the callers, because list paragraphs set them in a way of their own.
QByteArray tEscritor::Props_Parrafo(const QTextDocument& Doc, const QTextBlockFormat& f) {
    QByteArray p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify) p += "\\qj";
    else if (a & Qt::AlignHCenter) p += "\\qc";
    else if (a & Qt::AlignRight) p += "\\qr";
    else p += "\\ql";
    if (f.rightMargin() != 0) p += "\\ri" + Num(f.rightMargin() * Twips_Por_Pixel);
    if (f.topMargin() > 0) p += "\\sb" + Num(f.topMargin() * Twips_Por_Pixel);
    if (f.bottomMargin() > 0) p += "\\sa" + Num(f.bottomMargin() * Twips_Por_Pixel);
    switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With \slmult1 the value is in 240ths of a single line: 150 percent gives 150 * 240 /
            // 100 = 360. At 100 percent nothing is written, as that is the reader's default.
            if (f.lineHeight() > 0 && f.lineHeight() != 100) p += "\\sl" + Num(f.lineHeight() * 240 / 100, 1) + "\\slmult1";
            break;
        // A positive \\sl is "at least", a negative one "exactly": the sign never flips.
        case QTextBlockFormat::MinimumHeight: p += "\\sl" + Num(f.lineHeight() * Twips_Por_Pixel, 0) + "\\slmult0"; break;
        case QTextBlockFormat::FixedHeight: p += "\\sl-" + Num(f.lineHeight() * Twips_Por_Pixel, 1) + "\\slmult0"; break;
        default: break;
    }
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p += "\\cbpat" + QByteArray::number(Indice_Color(f.background().color()));
    // Heading levels count from 1 and RTF's outline levels from 0: heading 1 becomes
    // \outlinelevel0. Zero is body text in Qt and gets no word.
    if (f.headingLevel() > 0 && f.headingLevel() <= 9) p += "\\outlinelevel" + QByteArray::number(f.headingLevel() - 1);
    for (const QTextOption::Tab& t : f.tabPositions()) {
        switch (t.type) {
            case QTextOption::RightTab: p += "\\tqr"; break;
            case QTextOption::CenterTab: p += "\\tqc"; break;
            case QTextOption::DelimiterTab: p += "\\tqdec"; break;
            default: break;
        }
        // The kind of a tab stop has to come before its position, since \tx closes the definition.
        // A left tab has no word for its kind.
        p += "\\tx" + Num(t.position * Twips_Por_Pixel, 0);
    }
    Q_UNUSED(Doc);
    return p;
}

// Writes one paragraph with its list mark, links and text. Fin_Celda marks the last paragraph of a
// cell, which ends in \cell in place of \par; with both, the cell would show an extra empty line.
void tEscritor::Escribir_Bloque(const QTextDocument& Doc, const QTextBlock& Bloque, bool En_Tabla, bool Fin_Celda) {
    const QTextBlockFormat f = Bloque.blockFormat();
    // Clears what the paragraph before left in force, so each paragraph states its own properties
    // in full.
    QByteArray p = "\\pard\\plain";
    // Held to the same range as in Escribir_Estilos, so a paragraph and its style still meet at
    // the same number after clamping.
    if (f.hasProperty(PropRtf::Estilo)) p += "\\s" + QByteArray::number(qBound(0, f.intProperty(PropRtf::Estilo), 9999));
    if (En_Tabla) p += "\\intbl";
    QTextList* lista = Bloque.textList();
    const int esquema = Nivel_Esquema(Bloque);
    if (esquema >= 0) {
        // The outline list is written after the others.
        lista = lista && lista->format().boolProperty(PropRtf::Lista_Esquema) ? lista : nullptr;
        p += "\\fi-360\\li" + Num((f.leftMargin() + f.indent() * Doc.indentWidth()) * Twips_Por_Pixel) + "\\ls" +
             QByteArray::number(m_orden_listas.size() + 1) + "\\ilvl" + QByteArray::number(esquema);
    } else if (lista && !lista->format().boolProperty(PropRtf::Lista_Esquema)) {
        // Qt counts list indents from 1 and RTF levels from 0. An indent of 2 gives level 1 and a
        // left indent of 720 * 2 = 1440 twips, the same sum as in the list table; an indent of 0
        // counts as 1.
        const int nivel = qBound(1, lista->format().indent(), 9) - 1;
        p += "\\fi-360\\li" + QByteArray::number(720 * (nivel + 1)) + "\\ls" + QByteArray::number(m_listas.value(lista)) +
             "\\ilvl" + QByteArray::number(nivel);
    } else {
        // Reached also by a block that sits in an outline list without an outline level: it is
        // written as an ordinary paragraph, with no mark.
        lista = nullptr;
        // Qt adds the indent steps to the margin, and RTF has one number for both: no margin and
        // one step of 40 pixels give 600 twips.
        const double izquierda = f.leftMargin() + f.indent() * Doc.indentWidth();
        if (izquierda != 0) p += "\\li" + Num(izquierda * Twips_Por_Pixel);
        if (f.textIndent() != 0) p += "\\fi" + Num(f.textIndent() * Twips_Por_Pixel);
    }
    p += Props_Parrafo(Doc, f);
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) p += "\\pagebb";
    m_rtf += p + ' ';
    if (lista) {
        // The number or bullet as text, for readers that do not know list tables.
        QString marca;
        switch (lista->format().style()) {
            case QTextListFormat::ListDisc: marca = QChar(0x2022); break;
            case QTextListFormat::ListCircle: marca = QStringLiteral("o"); break;
            case QTextListFormat::ListSquare: marca = QChar(0x25AA); break;
            default: marca = lista->itemText(Bloque); break;
        }
        m_rtf += "{\\listtext " + Escapar(marca) + "\\tab}";
    }
    // The address of the link now open, empty when there is none. Neighbouring fragments with the
    // same address share one field, so a link with a bold word inside stays one link.
    QString enlace;
    for (auto it = Bloque.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat cf = fr.charFormat();
        const QString href = cf.isAnchor() ? cf.anchorHref() : QString();
        if (href != enlace) {
            // Closes the result group and the field. It must come before the next field opens, or
            // the new link would end up inside the old one.
            if (!enlace.isEmpty()) m_rtf += "}}";
            if (!href.isEmpty()) {
                QString destino = href, marcador;
                const int almohadilla = int(href.indexOf(QLatin1Char('#')));
                // An address that starts with '#' points inside the document: "#cap1" leaves the
                // target empty and goes out as the \l switch with "cap1". With text before the '#'
                // the address is kept whole.
                if (almohadilla == 0) {
                    destino.clear();
                    marcador = href.mid(1);
                }
                m_rtf += "{\\field{\\*\\fldinst HYPERLINK ";
                // A quote cannot stand inside the quoted address; in a URL it is %22 anyway.
                if (!destino.isEmpty()) m_rtf += '"' + Escapar(QString(destino).replace(QLatin1Char('"'), QStringLiteral("%22"))) + '"';
                if (!marcador.isEmpty()) m_rtf += "\\\\l \"" + Escapar(QString(marcador).replace(QLatin1Char('"'), QStringLiteral("%22"))) + '"';
                m_rtf += "}{\\fldrslt ";
            }
            enlace = href;
        }
        Escribir_Fragmento(Doc, fr);
    }
    // A link left open at the end of the block is closed before the paragraph mark, so no field
    // runs over into the next paragraph.
    if (!enlace.isEmpty()) m_rtf += "}}";
    m_rtf += Fin_Celda ? "\\cell\n" : "\\par\n";
}

// Writes the table row by row: a definition with the right edge of each cell, then the contents.
// Every row has as many \cellx as \cell, merged or not, because readers pair them by order.
void tEscritor::Escribir_Tabla(const QTextDocument& Doc, QTextTable* Tabla) {
    const QTextTableFormat ft = Tabla->format();
    const int columnas = Tabla->columns();
    const QVector<QTextLength> restricciones = ft.columnWidthConstraints();
    // Shares of the width are shares of the page's text width, so the table keeps its place on
    // the page it was made for; a document without one takes a letter page's.
    const int ancho_texto = m_cuerpo ? Leer_Datos_Doc_Rtf(m_cuerpo).Pagina.Ancho_Texto() : Ancho_Texto_Twips;
    // Columns start with equal shares, kept when the format gives no width for them: three columns
    // on 9360 twips get 3120 each. The constraints count only when there is one for each column.
    QVector<int> anchos(columnas, ancho_texto / qMax(1, columnas));
    if (restricciones.size() == columnas) {
        for (int c = 0; c < columnas; ++c) {
            const QTextLength& l = restricciones[c];
            if (l.type() == QTextLength::FixedLength) anchos[c] = Acotar(l.rawValue() * Twips_Por_Pixel, 1);
            else if (l.type() == QTextLength::PercentageLength) anchos[c] = Acotar(l.rawValue() * ancho_texto / 100, 1);
        }
    }
    // The right edges of the cells must fit RTF's numbers as well: an overlong row is narrowed
    // as a whole, each cell keeping its share and at least one twip.
    qint64 total = 0;
    for (int a : anchos) total += a;
    if (total > Maximo_Rtf)
        for (int& a : anchos) a = int(qMax<qint64>(1, qint64(a) * (Maximo_Rtf - columnas) / total));
    const bool bordes = ft.border() > 0;
    // A border of 1 pixel is 15 twips wide; from 5 pixels on it stays at 75.
    const QByteArray ancho_borde = QByteArray::number(qBound(1, qRound(ft.border() * Twips_Por_Pixel), 75));
    for (int r = 0; r < Tabla->rows(); ++r) {
        QByteArray fila = "\\trowd\\trgaph30\\trleft0";
        int x = 0;
        for (int c = 0; c < columnas; ++c) {
            if (bordes)
                for (const char* lado : {"t", "l", "b", "r"})
                    fila += QByteArray("\\clbrdr") + lado + "\\brdrs\\brdrw" + ancho_borde;
            // For a place covered by a merged cell cellAt returns the covering cell, so comparing
            // its row and column with r and c tells a first cell from a covered one.
            const QTextTableCell celda = Tabla->cellAt(r, c);
            // Merged cells: the first cell of a span and the cells it covers, across and down.
            if (celda.row() == r && celda.column() == c) {
                if (celda.columnSpan() > 1) fila += "\\clmgf";
                if (celda.rowSpan() > 1) fila += "\\clvmgf";
            } else {
                if (celda.column() != c) fila += "\\clmrg";
                // Below a cell that spans both ways, each further row needs its own start across.
                // For a 2 by 2 cell the places are \clmgf\clvmgf and \clmrg in the first row,
                // \clmgf\clvmrg and \clmrg\clvmrg in the second.
                if (celda.row() != r) fila += (celda.column() == c && celda.columnSpan() > 1 ? "\\clmgf\\clvmrg" : "\\clvmrg");
            }
            const QTextCharFormat fc = celda.format();
            if (fc.hasProperty(QTextFormat::BackgroundBrush) && fc.background().style() != Qt::NoBrush)
                fila += "\\clcbpat" + QByteArray::number(Indice_Color(fc.background().color()));
            if (fc.verticalAlignment() == QTextCharFormat::AlignMiddle) fila += "\\clvertalc";
            else if (fc.verticalAlignment() == QTextCharFormat::AlignBottom) fila += "\\clvertalb";
            // \cellx takes the right edge measured from the left of the row, not a width, so the
            // widths are summed.
            x += anchos[c];
            fila += "\\cellx" + QByteArray::number(x);
        }
        m_rtf += fila + '\n';
        for (int c = 0; c < columnas; ++c) {
            const QTextTableCell celda = Tabla->cellAt(r, c);
            if (!celda.isValid() || celda.row() != r || celda.column() != c) {
                m_rtf += "\\pard\\plain\\intbl\\cell\n";  // covered by a merged cell: left empty
                continue;
            }
            // Every block of the cell, nested tables flattened into paragraphs.
            QVector<QTextBlock> bloques;
            for (QTextBlock b = celda.firstCursorPosition().block(); b.isValid() && b.position() <= celda.lastPosition();
                 b = b.next())
                bloques.append(b);
            if (bloques.isEmpty()) {
                m_rtf += "\\pard\\plain\\intbl\\cell\n";
                continue;
            }
            for (int i = 0; i < bloques.size(); ++i) Escribir_Bloque(Doc, bloques[i], true, i == bloques.size() - 1);
        }
        // The definition is given again before \row, so a reader that looks for it at the end of
        // the row finds the same one as at the start.
        m_rtf += fila + "\\row\n";
    }
}

// Walks a frame in document order; each step of the iterator is either a child frame or a block.
// Tables are tested for first because a table is a frame too. The text of any other frame is
// written in place, as ordinary paragraphs without the frame.
void tEscritor::Escribir_Marco(const QTextDocument& Doc, QTextFrame* Marco, bool En_Tabla) {
    for (auto it = Marco->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* hijo = it.currentFrame()) {
            if (QTextTable* t = qobject_cast<QTextTable*>(hijo))
                Escribir_Tabla(Doc, t);
            else
                Escribir_Marco(Doc, hijo, En_Tabla);
        } else {
            Escribir_Bloque(Doc, it.currentBlock(), En_Tabla, false);
        }
    }
}

QByteArray tEscritor::Escribir(const QTextDocument& Cuerpo, const QTextDocument* Cabecera, const QTextDocument* Pie) {
    // Set before anything is written, because table widths and page fields read it.
    m_cuerpo = &Cuerpo;
    Recoger(Cuerpo);
    if (Cabecera) Recoger(*Cabecera);
    if (Pie) Recoger(*Pie);
    // Table cell colours join the colour table before it is written.
    for (const QTextDocument* d : {&Cuerpo, Cabecera, Pie}) {
        if (!d) continue;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            QTextCursor c(b);
            if (QTextTable* t = c.currentTable()) {
                const QTextCharFormat fc = t->cellAt(c).format();
                if (fc.hasProperty(QTextFormat::BackgroundBrush) && fc.background().style() != Qt::NoBrush)
                    Indice_Color(fc.background().color());
            }
        }
    }
    m_rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fuentes.size(); ++i)
        m_rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + Escapar(m_fuentes[i]) + ";}";
    // The lone semicolon is entry 0, the automatic colour, which is why the loop starts at 1.
    m_rtf += "}\n{\\colortbl;";
    for (int i = 1; i < m_colores.size(); ++i)
        m_rtf += "\\red" + QByteArray::number(m_colores[i].red()) + "\\green" + QByteArray::number(m_colores[i].green()) +
                 "\\blue" + QByteArray::number(m_colores[i].blue()) + ';';
    m_rtf += "}\n{\\*\\generator ColeccionesTevo;}\n";
    Escribir_Estilos(Cuerpo);
    Escribir_Listas(Cuerpo);
    Escribir_Pagina(Cuerpo);
    // The header and footer with the pages they print on: "only on the first page" is the first
    // page's own header; "not on the first page" gives the first page an empty one; "never"
    // is our own mark, which other readers pass over.
    const tImpresionCabecera modo = Leer_Datos_Doc_Rtf(&Cuerpo).Cabeceras;
    m_rtf += "\\sectd";
    // Without \titlepg readers ignore a first page header or footer, so both modes that treat that
    // page apart need it.
    if (modo == tImpresionCabecera::Salvo_Primera || modo == tImpresionCabecera::Solo_Primera) m_rtf += "\\titlepg";
    m_rtf += "\n{\\*\\tevoimpcab" + QByteArray::number(int(modo)) + "}\n";
    const bool primera = modo == tImpresionCabecera::Solo_Primera;
    // Writes a header or footer group. A null document gives an empty group, which is how the
    // first page gets a blank header.
    auto grupo = [&](const char* Palabra, const QTextDocument* Doc) {
        m_rtf += QByteArray("{\\") + Palabra + '\n';
        if (Doc) Escribir_Marco(*Doc, Doc->rootFrame(), false);
        m_rtf += "}\n";
    };
    // When it prints only on the first page there is no plain header group, so the following pages
    // have none.
    if (Cabecera && !Cabecera->isEmpty()) grupo(primera ? "headerf" : "header", Cabecera);
    if (Pie && !Pie->isEmpty()) grupo(primera ? "footerf" : "footer", Pie);
    if (modo == tImpresionCabecera::Salvo_Primera) {
        grupo("headerf", nullptr);
        grupo("footerf", nullptr);
    }
    // The body comes last: headers and footers belong to the section and have to be given before
    // its text.
    Escribir_Marco(Cuerpo, Cuerpo.rootFrame(), false);
    m_rtf += "}\n";
    return m_rtf;
}

// The page measures are held in twips already and go out unchanged. For a landscape page the word
// is only added; width and height are not swapped here.
void tEscritor::Escribir_Pagina(const QTextDocument& Cuerpo) {
    const tPaginaRtf& p = Leer_Datos_Doc_Rtf(&Cuerpo).Pagina;
    m_rtf += "\\paperw" + QByteArray::number(p.Ancho) + "\\paperh" + QByteArray::number(p.Alto) + "\\margl" +
             QByteArray::number(p.Izquierda) + "\\margr" + QByteArray::number(p.Derecha) + "\\margt" +
             QByteArray::number(p.Arriba) + "\\margb" + QByteArray::number(p.Abajo) + "\\headery" +
             QByteArray::number(p.Cabecera) + "\\footery" + QByteArray::number(p.Pie);
    if (p.Horizontal) m_rtf += "\\landscape";
    m_rtf += '\n';
}

// Writes the style sheet with the helpers that paragraphs use, so a style and a paragraph with
// equal formats get equal words. The numbers match the \s that Escribir_Bloque writes.
void tEscritor::Escribir_Estilos(const QTextDocument& Cuerpo) {
    const QList<tEstiloRtf>& estilos = Leer_Datos_Doc_Rtf(&Cuerpo).Estilos;
    if (estilos.isEmpty()) return;
    m_rtf += "{\\stylesheet\n";
    for (const tEstiloRtf& e : estilos) {
        QByteArray p = "{\\s" + QByteArray::number(qBound(0, e.Numero, 9999));
        // A negative number means there is no base or following style, and the word is left out.
        if (e.Basado_En >= 0) p += "\\sbasedon" + QByteArray::number(e.Basado_En);
        if (e.Siguiente >= 0) p += "\\snext" + QByteArray::number(e.Siguiente);
        const double izquierda = e.Parrafo.leftMargin() + e.Parrafo.indent() * Cuerpo.indentWidth();
        if (izquierda != 0) p += "\\li" + Num(izquierda * Twips_Por_Pixel);
        if (e.Parrafo.textIndent() != 0) p += "\\fi" + Num(e.Parrafo.textIndent() * Twips_Por_Pixel);
        p += Props_Parrafo(Cuerpo, e.Parrafo) + Props_Caracter(Cuerpo, e.Caracter);
        // A semicolon ends the entry in the style sheet, so it is taken out of the name.
        m_rtf += p + ' ' + Escapar(QString(e.Nombre).remove(QLatin1Char(';'))) + ";}\n";
    }
    m_rtf += "}\n";
}

}  // namespace

// Builds a new writer for each call, so no tables or numbering carry over from one document to the
// next. Cabecera and Pie may be null.
QByteArray Escribir_Rtf(const QTextDocument& Cuerpo, const QTextDocument* Cabecera, const QTextDocument* Pie) {
    tEscritor e;
    return e.Escribir(Cuerpo, Cabecera, Pie);
}
