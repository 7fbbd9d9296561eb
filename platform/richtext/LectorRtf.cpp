/*
 * Turns RTF bytes into a body document and optional header and footer documents. Leer clears the
 * targets, checks the input and runs one tAnalizador over the tokens. A stack of group states
 * drives it: an opening brace copies the top state, a closing one finishes the group's job and
 * drops it. Characters wait as bytes, then as decoded text, and must be flushed before a word
 * changes code page, format or destination. The end of a paragraph, cell or row is only marked,
 * and the next content opens the following one. Headers, page, styles and outline are settled
 * after the last token.
 */
#include "platform/richtext/LectorRtf.h"

#include "platform/richtext/CodificacionRtf.h"
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/ImagenesRtf.h"
#include "platform/richtext/LogRichText.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/TokenizadorRtf.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <memory>
#include <vector>

// Leading blanks are passed over and five characters compared. Data that ends earlier gives a
// shorter piece and so false; the version number after the word is not looked at.
bool Es_Rtf(const QByteArray& Datos) {
    qsizetype i = 0;
    while (i < Datos.size() && (Datos[i] == ' ' || Datos[i] == '\t' || Datos[i] == '\r' || Datos[i] == '\n')) ++i;
    return Datos.mid(i, 5) == "{\\rtf";
}

namespace {

// RTF measures in twips; the document in pixels at 96 dots per inch.
constexpr double Twips_Por_Pixel = 15.0;
// RTF tables have at most 63 cells a row; more would only let hostile input grow a table
// column by column without end.
constexpr int Columnas_Maximas = 63;

// Where the characters and words of the current group go. It is part of tEstado, so a nested group
// starts with its parent's value and the closing brace brings the outer one back. Recibir_Texto
// decides by it for characters and Palabra for control words, so a new value has to be considered
// in both.
enum class tDestino {
    Texto,          // text of the document (body, header, footer, field result)
    Saltar,         // ignored with everything inside
    SoloImagenes,   // text ignored, but pictures inside still count (shapes, objects)
    Fuentes,
    Colores,
    Listas,
    Sobrescrituras,
    NivelTexto,
    NumeracionAntigua,
    Instruccion,
    Imagen,
    Marcador,
    Estilos,         // the stylesheet: each group in it is a style
    ResultadoCampo,  // the last result of a field we keep as an object: remembered, not shown
    NombreLista,
};

// What Cerrar_Grupo must finish when the group closes. The word that gives the group its purpose
// sets it, and Abrir_Grupo resets it in every nested group, so the job is done once, by the group
// that asked for it.
enum class tCierre {
    Nada, Campo, Documento, Imagen, Lista, Sobrescritura, NumeracionAntigua, Marcador, MarcadorFin, Estilo, Forma
};

// The paragraph properties in force, in twips and exactly as read. Out-of-range values are allowed
// here; Formato_Bloque bounds them when the format is made. A fresh value is what \pard means.
struct tParrafo {
    Qt::Alignment Alineacion = Qt::AlignLeft;
    int Izquierda = 0, Derecha = 0, Primera = 0, Antes = 0, Despues = 0;
    int Linea = 0;
    bool Linea_Multiple = false;
    bool En_Tabla = false;
    bool Salto_Pagina = false;
    int Lista = 0, Nivel = 0;     // \lsN and \ilvlN
    int Estilo_Antiguo = 0;       // QTextListFormat::Style of a \pn paragraph, 0 none
    int Nivel_Antiguo = 0;
    int Estilo = -1;              // \sN, -1 none
    int Contorno = 0;             // \outlinelevelN plus one (a heading), 0 none
    int Fondo = 0;                // \cbpatN, the paragraph's shading
    // Already in pixels, unlike the measures above: \tx converts each stop when it reads it.
    QList<QTextOption::Tab> Tabs;
};

struct tCaracter {
    int Fuente = -1;
    // As \fs gives it, in half points: 24 is 12 points.
    int Medio_Puntos = 24;
    bool Negrita = false, Cursiva = false, Tachado = false, Oculto = false;
    QTextCharFormat::UnderlineStyle Subrayado = QTextCharFormat::NoUnderline;
    // Indexes into the colour table. Entry 0 and entries without a valid colour leave the format's
    // colour unset.
    int Color = 0, Fondo = 0;
    int Vertical = 0;  // 1 superscript, 2 subscript
    QString Enlace;
};

struct tEstado {
    tDestino Destino = tDestino::Texto;
    tCierre Cierre = tCierre::Nada;
    tCaracter Car;
    tParrafo Par;
    int Uc = 1;
};

// The writing position in one document. The body is the first element of m_docs and a header or
// footer is pushed on top while it is read. The flags postpone the next paragraph, row or cell
// until content arrives, so the last \par, \cell or \row leaves nothing empty behind it.
struct tDocumentoDestino {
    QTextDocument* Doc = nullptr;
    QTextCursor Cursor;
    bool Pendiente = false;        // the paragraph before was closed; the next one is not made yet
    bool Salto_Pendiente = false;  // a \page waiting for the paragraph it goes before
    QTextTable* Tabla = nullptr;
    int Fila = 0, Columna = 0;
    bool Fila_Terminada = false, Celda_Terminada = false;
    bool Formateado = false;       // the cursor's paragraph already has its format
    QVector<QVector<quint8>> Fusiones;  // merge marks of each row's cells, applied when the table ends
    // Qt deletes a list that loses its last paragraph, hence the guarded pointers.
    QMap<QPair<int, int>, QPointer<QTextList>> Listas;
};

// One \listlevel: its number format code and its level text, whose first character is the length
// of the text and not part of it.
struct tNivelLista {
    int Nfc = 0;
    QString Texto;
};

// A field being read: its instruction, and for the fields kept as objects their last result.
struct tCampoAbierto {
    QString Instruccion;
    QString Resultado;
    int Ancho_Meta = 0, Alto_Meta = 0;  // the size of a linked picture, from the picture of its result
};

// What a field instruction stands for: an object of ours, a linked picture, or nothing (its
// result is ordinary text).
enum class tClaseCampo { Ninguna, Objeto, Imagen_Vinculada, Linea };
tClaseCampo Clase_Campo(const QString& Instruccion, tCampoRtf* Tipo, QString* Argumento);

// The \pict group being read. Its data comes as hexadecimal digits in the text or as a binary
// token, and Insertar_Imagen prefers the binary. The goal sizes are twips and the scales per cent.
struct tImagen {
    enum { Ninguna, Png, Jpeg, Dib } Tipo = Ninguna;
    QByteArray Hex, Binario;
    int Ancho = 0, Alto = 0, Ancho_Meta = 0, Alto_Meta = 0, Escala_X = 100, Escala_Y = 100;
    bool Parrafo = false;  // anchored to the paragraph (a shape placed by paragraph)
};



struct tParteInstruccion {
    QString Texto;
    bool Interruptor = false;
};

// The words of a field instruction: quoted texts whole, switches (\x) marked.
QVector<tParteInstruccion> Partes_Instruccion(const QString& Instruccion) {
    QVector<tParteInstruccion> partes;
    const QString s = Instruccion.trimmed();
    for (int i = 0; i < s.size();) {
        if (s[i].isSpace()) {
            ++i;
            continue;
        }
        tParteInstruccion parte;
        if (s[i] == u'"') {
            const int fin = int(s.indexOf(QLatin1Char('"'), i + 1));
            // A quote that is never closed takes the rest of the instruction, and the loop then
            // ends.
            parte.Texto = s.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
            i = fin < 0 ? int(s.size()) : fin + 1;
        } else {
            while (i < s.size() && !s[i].isSpace() && s[i] != u'"') parte.Texto += s[i++];
            // Only an unquoted word can be a switch, so a quoted path that begins with a backslash
            // remains an argument.
            parte.Interruptor = parte.Texto.startsWith(QLatin1Char('\\'));
        }
        partes << parte;
    }
    return partes;
}

// The target of a HYPERLINK field instruction: its address, or "#" and the bookmark of its
// \\l switch; empty for any other field. Switches with an argument (\\o tip, \\t frame) are passed over.
QString Destino_Hipervinculo(const QString& Instruccion) {
    // For HYPERLINK \l "cap1" the parts are the name, a switch and cap1, and the result is
    // "#cap1". With an address as well, the bookmark is put after it.
    const QVector<tParteInstruccion> partes = Partes_Instruccion(Instruccion);
    if (partes.isEmpty() || partes.first().Texto.compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0) return {};
    QString url, marcador;
    for (int i = 1; i < partes.size(); ++i) {
        if (partes[i].Interruptor) {
            const QString sw = partes[i].Texto.mid(1).toLower();
            if ((sw == u"l" || sw == u"o" || sw == u"t") && i + 1 < partes.size()) {
                if (sw == u"l") marcador = partes[i + 1].Texto;
                // The switch's argument is consumed here, otherwise a screen tip or frame name
                // could be taken for the address.
                ++i;
            }
        } else if (url.isEmpty()) {
            url = partes[i].Texto;
        }
    }
    if (!marcador.isEmpty()) url += QLatin1Char('#') + marcador;
    return url;
}

// Argumento is always written once there is a first word, but Tipo only when the name is in the
// table below. Callers pass Tipo uninitialised, so it may be read only after the answer is Objeto.
tClaseCampo Clase_Campo(const QString& Instruccion, tCampoRtf* Tipo, QString* Argumento) {
    const QVector<tParteInstruccion> partes = Partes_Instruccion(Instruccion);
    if (partes.isEmpty()) return tClaseCampo::Ninguna;
    const QString nombre = partes.first().Texto.toUpper();
    QString argumento;
    for (int i = 1; i < partes.size(); ++i)
        if (!partes[i].Interruptor) {
            // The first word that is no switch counts, even when it belongs to one: DATE \@
            // "d/M/yyyy" gives d/M/yyyy as its argument.
            argumento = partes[i].Texto;
            break;
        }
    *Argumento = argumento;
    struct tNombre { const char* Nombre; tCampoRtf Tipo; };
    static const tNombre nombres[] = {{"PAGE", tCampoRtf::Pagina},        {"NEXTPAGE", tCampoRtf::Siguiente},
                                      {"PRIORPAGE", tCampoRtf::Anterior},  {"NUMPAGES", tCampoRtf::Paginas},
                                      {"SECTIONPAGES", tCampoRtf::Paginas}, {"DATE", tCampoRtf::Fecha},
                                      {"MERGEFIELD", tCampoRtf::Nombre}};
    for (const tNombre& n : nombres)
        if (nombre == QLatin1String(n.Nombre)) {
            *Tipo = n.Tipo;
            // A named field needs its name.
            return n.Tipo == tCampoRtf::Nombre && argumento.isEmpty() ? tClaseCampo::Ninguna : tClaseCampo::Objeto;
        }
    if (nombre == QLatin1String("INCLUDEPICTURE") && !argumento.isEmpty()) return tClaseCampo::Imagen_Vinculada;
    if (nombre == QLatin1String("HRULE")) return tClaseCampo::Linea;
    return tClaseCampo::Ninguna;
}

void Aplicar_Fusiones(QTextTable* Tabla, const QVector<QVector<quint8>>& Fusiones);

// Holds everything one reading needs and is used for a single Ejecutar. The group stack says what
// is in force, the document stack where it is written, and the remaining members gather tables,
// fields and pictures that outlive the group they are read in.
class tAnalizador {
   public:
    tAnalizador(const tLimitesRtf& Limites, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie)
        : m_limites(Limites), m_cabecera(Cabecera), m_pie(Pie) {
        tDocumentoDestino d;
        d.Doc = Cuerpo;
        d.Cursor = QTextCursor(Cuerpo);
        m_docs.push_back(d);
    }
    bool Ejecutar(const QByteArray& Rtf, QString* Error);
    // The input ended before the root group closed (a file cut short).
    bool Cortado() const { return m_cortado; }

   private:
    // These return references into vectors. One taken before a push on m_pila or m_docs dangles
    // afterwards, so it has to be fetched again after a group or a header has been opened.
    tEstado& E() { return m_pila.back(); }
    tDocumentoDestino& D() { return m_docs.back(); }

    void Palabra(const tTokenRtf& t);
    bool Palabra_Destino(const QByteArray& w, bool Asterisco, bool p, int v);
    void Palabra_Texto(const QByteArray& w, bool p, int v);
    void Simbolo(char s);
    void Abrir_Grupo();
    void Cerrar_Grupo();

    void Recibir_Bytes(const QByteArray& b) { m_bytes += b; }
    void Vaciar_Bytes();
    void Recibir_Texto(const QString& s);
    void Vaciar_Texto();
    int Pagina_Actual() const;

    QTextCharFormat Formato_Caracter(const tCaracter& c) const;
    QTextBlockFormat Formato_Bloque(const tParrafo& p) const;
    void Contexto_Tabla(bool En_Tabla);
    void Asegurar_Bloque();
    void Terminar_Parrafo(bool Celda);
    void Aplicar_Formato_Bloque();
    void Salto_Pagina();
    void Fin_Fila();
    void Insertar_Imagen();
    void Cerrar_Documento();
    void Cerrar_Tabla();
    void Insertar_Objeto(const QTextCharFormat& Formato);
    void Cerrar_Campo(const tCampoAbierto& Campo);
    void Terminar_Estilo();
    void Resolver_Cabeceras();
    void Terminar_Documento(QTextDocument* Cuerpo);
    tNivelEsquema Nivel_De_Lista(const tNivelLista& N, int Nivel) const;

    // A reference to the caller's limits, which must live as long as the analyser.
    const tLimitesRtf& m_limites;
    QTextDocument* m_cabecera;
    QTextDocument* m_pie;
    std::vector<tEstado> m_pila;
    std::vector<tDocumentoDestino> m_docs;

    QByteArray m_bytes;
    QString m_texto;
    int m_saltar = 0;  // fallback characters still to skip after \uN
    bool m_asterisco = false;

    int m_pagina = 1252;
    int m_fuente_defecto = 0;
    struct tFuente { QString Nombre; int Charset = 0; };
    QHash<int, tFuente> m_fuentes;
    int m_fuente_actual = 0;
    QVector<QColor> m_colores;
    int m_rojo = -1, m_verde = -1, m_azul = -1;

    QHash<int, QVector<tNivelLista>> m_listas;
    QVector<tNivelLista> m_lista_trabajo;
    int m_lista_id = 0;
    QHash<int, int> m_sobrescrituras;
    int m_sobre_lista = 0, m_sobre_ls = 0;
    int m_pn_estilo = 0, m_pn_nivel = 0;

    // The row definition in force, one element per \cellx in each of these vectors. Contexto_Tabla
    // copies or applies it when it opens a row or cell, since the next \trowd clears it.
    QVector<int> m_celdas_x;
    QVector<int> m_celdas_fondo;
    int m_fondo_celda = 0;
    // Merge marks of the row's cells: \clmgf, \clmrg, \clvmgf, \clvmrg.
    enum : quint8 { Fusion_Primera = 1, Fusion_Sigue = 2, Fusion_V_Primera = 4, Fusion_V_Sigue = 8 };
    QVector<quint8> m_celdas_fusion;
    quint8 m_fusion_celda = 0;
    bool m_bordes = false;
    int m_ancho_borde = 15;  // \brdrw of the row's borders, twips

    QVector<int> m_celdas_valign;  // 0 top, 1 centre, 2 bottom
    int m_valign_celda = 0;

    QVector<tCampoAbierto> m_campos;  // the open fields, innermost last
    QString m_marcador;               // name of the bookmark being read
    tImagen m_imagen;
    int m_num_imagen = 0;
    bool m_anclaje_parrafo = false;   // the shape being read is placed by paragraph

    // The page, and the headers and footers: each kind is read into a document of its own, and
    // the one the page setting asks for is handed to the caller at the end.
    tPaginaRtf m_pagina_doc;
    bool m_hay_pagina = false;
    bool m_primera_distinta = false;  // \titlepg
    bool m_cortado = false;
    int m_modo_cabeceras = -1;        // our own mark of where they print, -1 when absent
    // Owned here until the analyser goes; m_docs only points into them. An even index is a header
    // and an odd one a footer, and adding 2 gives the first page's kind.
    std::unique_ptr<QTextDocument> m_hf[4];  // header, footer, first page's header, first page's footer
    QTextOption::TabType m_tipo_tab = QTextOption::LeftTab;
    bool m_tab_decimal = false;

    // The stylesheet.
    QList<tEstiloRtf> m_estilos;
    bool m_en_estilo = false;
    tEstiloRtf m_estilo;
    bool m_estilo_parrafo = true;

    // The outline numbering: the list ids named so, and the levels read for it.
    QSet<int> m_listas_esquema;
    QString m_nombre_lista;
    QList<tNivelEsquema> m_esquema;
    bool m_hay_esquema = false;
};

bool tAnalizador::Ejecutar(const QByteArray& Rtf, QString* Error) {
    tTokenizadorRtf tk(Rtf);
    m_pila.push_back(tEstado());
    m_pila.back().Destino = tDestino::Saltar;  // nothing counts outside the root group
    bool raiz_abierta = false, raiz_cerrada = false;
    for (;;) {
        const tTokenRtf t = tk.Siguiente();
        if (t.Tipo == tTokenRtf::Fin) break;
        if (t.Tipo == tTokenRtf::AbreGrupo) {
            // The stack holds one base state besides the open groups, so with a limit of 100 the
            // hundredth nested group still opens and the next one fails the whole reading.
            if (int(m_pila.size()) > m_limites.Profundidad_Maxima) {
                *Error = QStringLiteral("The RTF nests groups deeper than %1 levels").arg(m_limites.Profundidad_Maxima);
                return false;
            }
            Abrir_Grupo();
            if (!raiz_abierta) {
                raiz_abierta = true;
                E().Destino = tDestino::Texto;
            }
            continue;
        }
        if (t.Tipo == tTokenRtf::CierraGrupo) {
            // Two states are the base and the root. The root is not popped, so its state is still
            // there for the last flushes after the loop.
            if (m_pila.size() <= 2) {  // the root closes: what follows is not part of it
                raiz_cerrada = true;
                break;
            }
            Cerrar_Grupo();
            continue;
        }
        if (m_pila.size() <= 1) continue;
        // Words in a skipped group are not seen at all, so nothing in it can change its
        // destination; only its closing brace ends the skipping.
        if (E().Destino == tDestino::Saltar) continue;
        // The fallback characters of \uN: text, escapes and control words each count as one.
        if (m_saltar > 0) {
            if (t.Tipo == tTokenRtf::Texto) {
                const int n = int(qMin<qsizetype>(m_saltar, t.Datos.size()));
                m_saltar -= n;
                if (n < t.Datos.size()) Recibir_Bytes(t.Datos.mid(n));
            } else {
                --m_saltar;
            }
            continue;
        }
        switch (t.Tipo) {
            case tTokenRtf::Texto: Recibir_Bytes(t.Datos); break;
            case tTokenRtf::Binario:
                if (E().Destino == tDestino::Imagen) m_imagen.Binario += t.Datos;
                break;
            case tTokenRtf::Simbolo:
                if (t.Nombre == "'") {
                    // Kept with the plain bytes and not decoded at once, so that a two-byte
                    // character written as two escapes reaches the decoder in one piece.
                    Recibir_Bytes(t.Datos);
                } else {
                    Vaciar_Bytes();
                    Simbolo(t.Nombre.at(0));
                }
                break;
            case tTokenRtf::Palabra:
                // The waiting bytes were written under the old font and destination, so they are
                // decoded before the word can change either.
                Vaciar_Bytes();
                Palabra(t);
                break;
            default: break;
        }
    }
    if (!raiz_abierta) {
        *Error = QStringLiteral("The data is not an RTF document");
        return false;
    }
    // The root group's end, or the end of a file cut short: what was read stays, and the last
    // paragraph takes the properties in force (a picture cut short is dropped).
    m_cortado = !raiz_cerrada;
    // Bytes first, then text: decoding the bytes adds to the text, so the other order would leave
    // the last characters behind.
    Vaciar_Bytes();
    Vaciar_Texto();
    while (m_docs.size() > 1) Cerrar_Documento();
    // Applies to a last paragraph without a closing \par. When Pendiente is set the last paragraph
    // was already closed and formatted, and no new one is started.
    if (!D().Pendiente && !D().Formateado) Aplicar_Formato_Bloque();
    // A table that ends the document never meets the paragraph that would make Cerrar_Tabla run,
    // so its cells are merged here.
    if (D().Tabla) Aplicar_Fusiones(D().Tabla, D().Fusiones);
    Terminar_Documento(D().Doc);
    return true;
}

// The text read so far is flushed under the parent's state before that state is copied. A fallback
// count still open and a pending \* end at the brace.
void tAnalizador::Abrir_Grupo() {
    Vaciar_Bytes();
    Vaciar_Texto();
    m_saltar = 0;
    m_asterisco = false;
    // A copy, so the group inherits the formats and destination, and whatever it changes is gone
    // when it is popped.
    tEstado nuevo = E();
    nuevo.Cierre = tCierre::Nada;
    // Each group of the stylesheet is a style, starting from the plain formats.
    if (nuevo.Destino == tDestino::Estilos && !m_en_estilo) {
        m_en_estilo = true;
        m_estilo = tEstiloRtf();
        m_estilo_parrafo = true;
        nuevo.Cierre = tCierre::Estilo;
        nuevo.Car = tCaracter();
        nuevo.Par = tParrafo();
    }
    m_pila.push_back(nuevo);
}

// Runs while the style's own state is on top, since the formats are built from it. Groups that
// turned to another destination, character, section and table styles, styles without a name, and
// those past 1000 are dropped. Colours and fonts are looked up now, so their tables have to come
// before the stylesheet.
void tAnalizador::Terminar_Estilo() {
    m_en_estilo = false;
    const tEstado& e = E();
    if (e.Destino != tDestino::Estilos || !m_estilo_parrafo) return;
    m_estilo.Nombre = m_estilo.Nombre.trimmed();
    if (m_estilo.Nombre.isEmpty() || m_estilos.size() >= 1000) return;
    for (const tEstiloRtf& o : m_estilos)
        if (o.Numero == m_estilo.Numero) return;  // the first of a number stands
    tParrafo p = e.Par;
    // The stored block format describes the style itself and so carries no style number.
    p.Estilo = -1;
    m_estilo.Parrafo = Formato_Bloque(p);
    m_estilo.Caracter = Formato_Caracter(e.Car);
    m_estilos.append(m_estilo);
}

// An object is one replacement character whose format says what it is. The paragraph is made
// first, because Asegurar_Bloque may open a table cell and move the cursor.
void tAnalizador::Insertar_Objeto(const QTextCharFormat& Formato) {
    Asegurar_Bloque();
    Registrar_Objetos_Rtf(D().Doc);
    D().Cursor.insertText(QString(QChar::ObjectReplacementCharacter), Formato);
}

// Called after the field's group was popped, so E() is the state around the field and the object
// takes the formats of the surrounding text.
void tAnalizador::Cerrar_Campo(const tCampoAbierto& Campo) {
    tCampoRtf tipo = tCampoRtf::Otro;
    QString argumento;
    const tClaseCampo clase = Clase_Campo(Campo.Instruccion, &tipo, &argumento);
    // Also leaves out a field nested in the remembered result of another, which would otherwise
    // appear in the text beside the outer field's object.
    if (E().Destino != tDestino::Texto) return;
    switch (clase) {
        case tClaseCampo::Ninguna: return;
        case tClaseCampo::Objeto: {
            QTextCharFormat f = Formato_Caracter(E().Car);
            f.merge(Formato_Campo_Rtf(tipo, argumento, Campo.Resultado.trimmed()));
            Insertar_Objeto(f);
            return;
        }
        case tClaseCampo::Linea: Insertar_Objeto(Formato_Linea_Rtf()); return;
        case tClaseCampo::Imagen_Vinculada: {
            QString ruta = argumento;
            ruta.replace(QLatin1String("\\\\"), QLatin1String("\\"));  // Word doubles the backslashes of a path
            if (ruta.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) ruta = QUrl(ruta).toLocalFile();
            const QImage imagen = Leer_Imagen_Vinculada_Rtf(ruta);
            Asegurar_Bloque();
            tDocumentoDestino& d = D();
            QTextImageFormat f;
            f.setName(ruta);
            f.setProperty(PropRtf::Vinculada, true);
            if (!imagen.isNull()) d.Doc->addResource(QTextDocument::ImageResource, QUrl(ruta), imagen);
            // A picture that cannot be read keeps its place at 32 x 32 unless the field's result
            // gave a size, and it stays linked by its path. A goal width of 1440 twips shows it 96
            // pixels wide.
            double ancho = imagen.isNull() ? 32 : imagen.width(), alto = imagen.isNull() ? 32 : imagen.height();
            if (Campo.Ancho_Meta > 0) ancho = Campo.Ancho_Meta / Twips_Por_Pixel;
            if (Campo.Alto_Meta > 0) alto = Campo.Alto_Meta / Twips_Por_Pixel;
            f.setWidth(qBound(1.0, ancho, 10000.0));
            f.setHeight(qBound(1.0, alto, 10000.0));
            if (!E().Car.Enlace.isEmpty()) {
                f.setAnchor(true);
                f.setAnchorHref(E().Car.Enlace);
            }
            d.Cursor.insertImage(f);
            return;
        }
    }
}

// Works in two halves around the pop. The flushes, headers, pictures and styles need the closing
// group's state, while fields, bookmarks and old numbering write into or read the state of the
// group outside.
void tAnalizador::Cerrar_Grupo() {
    Vaciar_Bytes();
    Vaciar_Texto();
    m_saltar = 0;
    m_asterisco = false;
    // A header's last paragraph and a picture belong to the group that closes: finish them
    // while its state is still in force.
    const tCierre cierre = m_pila.back().Cierre;
    if (cierre == tCierre::Documento) Cerrar_Documento();
    if (cierre == tCierre::Imagen) Insertar_Imagen();
    if (cierre == tCierre::Estilo) Terminar_Estilo();
    m_pila.pop_back();
    switch (cierre) {
        case tCierre::Campo:
            if (!m_campos.isEmpty()) {
                // Fields close innermost first, so the last one is the field of this group. It is
                // taken off before Cerrar_Campo runs.
                const tCampoAbierto campo = m_campos.takeLast();
                Cerrar_Campo(campo);
            }
            break;
        case tCierre::Documento:
        case tCierre::Imagen:
        case tCierre::Estilo: break;
        case tCierre::Forma: m_anclaje_parrafo = false; break;
        case tCierre::Lista:
            // \listid may come after the levels, so the list is filed only now, when both are
            // known. A list without an id is dropped.
            if (m_lista_id != 0) {
                m_listas.insert(m_lista_id, m_lista_trabajo);
                if (m_nombre_lista.trimmed().compare(QLatin1String("Outline"), Qt::CaseInsensitive) == 0)
                    m_listas_esquema.insert(m_lista_id);
            }
            m_nombre_lista.clear();
            break;
        case tCierre::Sobrescritura:
            if (m_sobre_ls != 0) m_sobrescrituras.insert(m_sobre_ls, m_sobre_lista);
            break;
        case tCierre::Marcador:
        case tCierre::MarcadorFin: {
            const QString nombre = m_marcador.trimmed();
            if (!nombre.isEmpty() && !m_pila.empty() && E().Destino == tDestino::Texto) {
                QTextCharFormat f = Formato_Marcador_Rtf(nombre, cierre == tCierre::Marcador);
                if (cierre == tCierre::Marcador) {
                    // Links inside the document find the bookmark by its anchor name too.
                    f.setAnchor(true);
                    f.setAnchorNames({nombre});
                }
                Insertar_Objeto(f);
            }
            break;
        }
        case tCierre::NumeracionAntigua:
            if (!m_pila.empty()) {
                // The \pn group describes the paragraph outside it, so its result is handed to the
                // state that is on top after the pop.
                E().Par.Estilo_Antiguo = m_pn_estilo;
                E().Par.Nivel_Antiguo = m_pn_nivel;
            }
            break;
        case tCierre::Nada: break;
    }
}

// The character set of the current font decides, or that of the default font when no \f was given.
// A font missing from the table, or a character set without a code page of its own, falls back to
// the document's page.
int tAnalizador::Pagina_Actual() const {
    const auto it = m_fuentes.constFind(m_pila.back().Car.Fuente >= 0 ? m_pila.back().Car.Fuente : m_fuente_defecto);
    if (it != m_fuentes.constEnd()) {
        const int p = Pagina_Codigos_De_Charset(it->Charset);
        if (p != 0) return p;
    }
    return m_pagina;
}

void tAnalizador::Vaciar_Bytes() {
    if (m_bytes.isEmpty()) return;
    int pagina = m_pagina;
    // Inside the font table a name is decoded by the character set of the font being defined, not
    // by the font in force for the text.
    if (E().Destino == tDestino::Fuentes) {
        const auto it = m_fuentes.constFind(m_fuente_actual);
        if (it != m_fuentes.constEnd() && Pagina_Codigos_De_Charset(it->Charset) != 0)
            pagina = Pagina_Codigos_De_Charset(it->Charset);
    } else {
        pagina = Pagina_Actual();
    }
    const QString s = Decodificar_Pagina(m_bytes, pagina);
    // Emptied before the text is handed on; the bytes would be decoded a second time at the next
    // flush if they stayed.
    m_bytes.clear();
    Recibir_Texto(s);
}

// Hands decoded characters to whatever the group collects. Names stop growing at fixed sizes.
// Where a whole piece is added at once the length is tested beforehand, so a result may pass the
// limit by one piece but does not grow after that.
void tAnalizador::Recibir_Texto(const QString& s) {
    switch (E().Destino) {
        case tDestino::Texto: m_texto += s; break;
        case tDestino::Estilos:
            for (const QChar ch : s)
                if (ch != u';' && m_estilo.Nombre.size() < 256) m_estilo.Nombre += ch;
            break;
        case tDestino::ResultadoCampo:
            if (!m_campos.isEmpty() && m_campos.last().Resultado.size() < 256) m_campos.last().Resultado += s;
            break;
        case tDestino::NombreLista:
            // The name ends at its semicolon.
            for (const QChar ch : s)
                if (ch != u';' && m_nombre_lista.size() < 64) m_nombre_lista += ch;
            break;
        case tDestino::Fuentes:
            for (const QChar ch : s) {
                if (ch == u';') {
                    m_fuentes[m_fuente_actual].Nombre = m_fuentes[m_fuente_actual].Nombre.trimmed();
                } else if (m_fuentes[m_fuente_actual].Nombre.size() < 256) {
                    m_fuentes[m_fuente_actual].Nombre += ch;
                }
            }
            break;
        case tDestino::Colores:
            for (const QChar ch : s) {
                if (ch != u';') continue;
                // A semicolon ends each colour. An entry with no components, usually the first,
                // becomes an invalid QColor, which keeps the numbering of \cf right and means the
                // default colour.
                if (m_rojo < 0 && m_verde < 0 && m_azul < 0)
                    m_colores.append(QColor());
                else
                    m_colores.append(QColor(qBound(0, m_rojo, 255), qBound(0, m_verde, 255), qBound(0, m_azul, 255)));
                m_rojo = m_verde = m_azul = -1;
            }
            break;
        case tDestino::NivelTexto:
            if (!m_lista_trabajo.isEmpty() && m_lista_trabajo.last().Texto.size() < 64) m_lista_trabajo.last().Texto += s;
            break;
        case tDestino::Instruccion:
            if (!m_campos.isEmpty() && m_campos.last().Instruccion.size() < 4096) m_campos.last().Instruccion += s;
            break;
        case tDestino::Marcador:
            if (m_marcador.size() < 256) m_marcador += s;
            break;
        case tDestino::Imagen:
            // Blanks and line breaks between the digits are dropped, so the count of digits tested
            // in Insertar_Imagen is that of the data.
            for (const QChar ch : s)
                if (ch.isLetterOrNumber() && ch.unicode() < 128) m_imagen.Hex += char(ch.unicode());
            break;
        default: break;
    }
}

QTextCharFormat tAnalizador::Formato_Caracter(const tCaracter& c) const {
    QTextCharFormat f;
    const auto it = m_fuentes.constFind(c.Fuente >= 0 ? c.Fuente : m_fuente_defecto);
    if (it != m_fuentes.constEnd() && !it->Nombre.isEmpty()) f.setFontFamilies(QStringList{it->Nombre});
    // The bound comes before halving: \fs0 or a negative size gives half a point, and \fs21 gives
    // 10.5 points.
    f.setFontPointSize(qBound(1, c.Medio_Puntos, 3276) / 2.0);
    f.setFontWeight(c.Negrita ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.Cursiva);
    f.setFontStrikeOut(c.Tachado);
    f.setUnderlineStyle(c.Subrayado);
    if (c.Color > 0 && c.Color < m_colores.size() && m_colores[c.Color].isValid()) f.setForeground(m_colores[c.Color]);
    if (c.Fondo > 0 && c.Fondo < m_colores.size() && m_colores[c.Fondo].isValid()) f.setBackground(m_colores[c.Fondo]);
    if (c.Vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (c.Vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!c.Enlace.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(c.Enlace);
    }
    return f;
}

// Converts twips to pixels with every measure held within 31680 twips, 2112 pixels. Negative
// indents and right margins are kept, negative space before or after becomes zero.
QTextBlockFormat tAnalizador::Formato_Bloque(const tParrafo& p) const {
    QTextBlockFormat f;
    f.setAlignment(p.Alineacion);
    const bool en_lista = p.Lista != 0 || p.Estilo_Antiguo != 0;
    // In a list the indentation comes from the list's level, as Qt draws lists.
    if (!en_lista) {
        f.setLeftMargin(qBound(-31680, p.Izquierda, 31680) / Twips_Por_Pixel);
        f.setTextIndent(qBound(-31680, p.Primera, 31680) / Twips_Por_Pixel);
    }
    f.setRightMargin(qBound(-31680, p.Derecha, 31680) / Twips_Por_Pixel);
    f.setTopMargin(qBound(0, p.Antes, 31680) / Twips_Por_Pixel);
    f.setBottomMargin(qBound(0, p.Despues, 31680) / Twips_Por_Pixel);
    // \sl360 with \slmult1 gives 150 per cent; without it, \sl300 means at least 20 pixels and
    // \sl-240 exactly 16. Zero leaves the natural line height.
    if (p.Linea != 0) {
        const int l = qBound(-31680, p.Linea, 31680);
        if (p.Linea_Multiple)
            f.setLineHeight(qAbs(l) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (l > 0)
            f.setLineHeight(l / Twips_Por_Pixel, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-l / Twips_Por_Pixel, QTextBlockFormat::FixedHeight);
    }
    if (p.Salto_Pagina) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.Estilo >= 0) f.setProperty(PropRtf::Estilo, p.Estilo);
    if (p.Contorno > 0) f.setHeadingLevel(p.Contorno);
    if (p.Fondo > 0 && p.Fondo < m_colores.size() && m_colores[p.Fondo].isValid()) f.setBackground(m_colores[p.Fondo]);
    if (!p.Tabs.isEmpty()) f.setTabPositions(p.Tabs);
    return f;
}

// Writes the waiting run with the format in force. The buffer is emptied first, so that nothing
// called from here can write the same text again.
void tAnalizador::Vaciar_Texto() {
    if (m_texto.isEmpty()) return;
    const QString s = m_texto;
    m_texto.clear();
    Asegurar_Bloque();
    const QTextCharFormat f = Formato_Caracter(E().Car);
    if (E().Car.Oculto) {
        // Hidden text is kept, as one object a run, and shown only when the view asks.
        Registrar_Objetos_Rtf(D().Doc);
        D().Cursor.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Oculto_Rtf(s, f));
        return;
    }
    D().Cursor.insertText(s, f);
}

// Merges the cells that the rows marked, once the whole table is there.
void Aplicar_Fusiones(QTextTable* Tabla, const QVector<QVector<quint8>>& Fusiones) {
    // The same values as the Fusion_ marks in tAnalizador, repeated because this function stands
    // outside the class; both lists have to change together.
    enum : quint8 { Primera = 1, Sigue = 2, V_Primera = 4, V_Sigue = 8 };
    // Rows or cells without recorded marks are left alone, and marks beyond the table's real size
    // are ignored.
    const int filas = qMin(Tabla->rows(), int(Fusiones.size()));
    for (int r = 0; r < filas; ++r) {
        const QVector<quint8>& fila = Fusiones[r];
        for (int c = 0; c < qMin(Tabla->columns(), int(fila.size())); ++c) {
            if (fila[c] & (Sigue | V_Sigue)) continue;  // covered by a span that starts before
            int ancho = 1, alto = 1;
            // Marks 1, 2, 0 in a row make the first cell two columns wide. In a column, 4 followed
            // by 8 and 8 in the next rows makes it three rows high.
            if (fila[c] & Primera)
                while (c + ancho < fila.size() && c + ancho < Tabla->columns() && (fila[c + ancho] & Sigue)) ++ancho;
            if (fila[c] & V_Primera)
                while (r + alto < filas && c < Fusiones[r + alto].size() && (Fusiones[r + alto][c] & V_Sigue)) ++alto;
            if (ancho > 1 || alto > 1) Tabla->mergeCells(r, c, alto, ancho);
        }
    }
}

// Leaves the table for the paragraph that Qt keeps behind it. Nothing happens outside a table, so
// Contexto_Tabla can call this for each ordinary paragraph.
void tAnalizador::Cerrar_Tabla() {
    tDocumentoDestino& d = D();
    if (!d.Tabla) return;
    Aplicar_Fusiones(d.Tabla, d.Fusiones);
    d.Fusiones.clear();
    d.Cursor = d.Tabla->lastCursorPosition();
    d.Cursor.movePosition(QTextCursor::NextBlock);
    d.Tabla = nullptr;
    // The paragraph after the table exists already and is used as it is; with Pendiente set, an
    // empty one would be left before the text.
    d.Pendiente = false;
    d.Formateado = false;
    d.Celda_Terminada = d.Fila_Terminada = false;
}

// Opens, continues or closes the table that the paragraph about to receive content belongs to.
void tAnalizador::Contexto_Tabla(bool En_Tabla) {
    tDocumentoDestino& d = D();
    if (!En_Tabla) {
        // The table ends when content comes that is not in a table, not at \row. Rows that follow
        // one another therefore join the same table even when each has its own \trowd.
        Cerrar_Tabla();
        return;
    }
    if (!d.Tabla) {
        // With no \cellx read the table gets a single column and no fixed widths.
        const int columnas = qBound(1, int(m_celdas_x.size()), Columnas_Maximas);
        QTextTableFormat ft;
        ft.setBorder(m_bordes ? qBound(1.0, m_ancho_borde / Twips_Por_Pixel, 5.0) : 0);
        ft.setCellPadding(2);
        ft.setCellSpacing(0);
        ft.setBorderCollapse(true);
        if (m_celdas_x.size() == columnas) {
            QVector<QTextLength> anchos;
            qint64 anterior = 0;
            for (int x : m_celdas_x) {
                // \cellx gives right edges, not widths: 1440 and 4320 make columns of 96 and 192
                // pixels. An edge that does not pass the one before still gives one twip, so no
                // width is zero or negative.
                anchos.append(QTextLength(QTextLength::FixedLength, qBound<qint64>(qint64(1), x - anterior, qint64(31680)) / Twips_Por_Pixel));
                anterior = x;
            }
            ft.setColumnWidthConstraints(anchos);
        }
        // A table after a closed paragraph continues from that paragraph's end, so no empty
        // paragraph appears before it.
        d.Pendiente = false;
        d.Tabla = d.Cursor.insertTable(1, columnas, ft);
        d.Formateado = false;
        // The marks are copied when the row opens, as the definition may be replaced before the
        // table is finished and merged.
        d.Fusiones = {m_celdas_fusion};
        d.Fila = d.Columna = 0;
        d.Fila_Terminada = d.Celda_Terminada = false;
    } else if (d.Fila_Terminada) {
        // A row is added when the first content after \row arrives, so the last \row leaves no
        // empty row.
        if (d.Fila + 1 >= d.Tabla->rows()) d.Tabla->appendRows(1);
        ++d.Fila;
        d.Fusiones.append(m_celdas_fusion);
        d.Columna = 0;
        d.Fila_Terminada = d.Celda_Terminada = false;
    } else if (d.Celda_Terminada) {
        d.Celda_Terminada = false;
        // A row with more cells than the table widens the whole table by a column, up to
        // Columnas_Maximas.
        if (d.Columna + 1 >= d.Tabla->columns()) {
            if (d.Tabla->columns() >= Columnas_Maximas) {
                d.Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());  // extra cells share the last one
                d.Formateado = false;
                return;
            }
            d.Tabla->appendColumns(1);
        }
        ++d.Columna;
    } else {
        return;  // still in the same cell
    }
    QTextTableCell celda = d.Tabla->cellAt(d.Fila, d.Columna);
    if (!celda.isValid()) return;
    // Each new cell already has an empty paragraph, so writing starts in it without inserting a
    // block.
    d.Cursor = celda.firstCursorPosition();
    d.Formateado = false;
    // Shading and vertical alignment come from the row definition by column, so cells past the
    // defined ones stay plain.
    if (d.Columna < m_celdas_fondo.size()) {
        const int i = m_celdas_fondo[d.Columna];
        if (i > 0 && i < m_colores.size() && m_colores[i].isValid()) {
            QTextTableCellFormat fc = celda.format().toTableCellFormat();
            fc.setBackground(m_colores[i]);
            celda.setFormat(fc);
        }
    }
    if (d.Columna < m_celdas_valign.size() && m_celdas_valign[d.Columna] > 0) {
        QTextTableCellFormat fc = celda.format().toTableCellFormat();
        fc.setVerticalAlignment(m_celdas_valign[d.Columna] == 1 ? QTextCharFormat::AlignMiddle
                                                                : QTextCharFormat::AlignBottom);
        celda.setFormat(fc);
    }
}

// Must run before anything is inserted. The table context goes first because entering or leaving a
// table settles Pendiente; only a paragraph that follows another in the same place needs a new
// block.
void tAnalizador::Asegurar_Bloque() {
    Contexto_Tabla(E().Par.En_Tabla);
    tDocumentoDestino& d = D();
    if (d.Pendiente) {
        d.Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        d.Pendiente = false;
        d.Formateado = false;
    }
}

// Works on the cursor's paragraph with the properties in force now, normally at its \par, since
// words read in the middle of a paragraph still apply to all of it. Lists come after the block
// format, because setBlockFormat replaces the whole format and with it the list membership.
void tAnalizador::Aplicar_Formato_Bloque() {
    tDocumentoDestino& d = D();
    const tParrafo& p = E().Par;
    QTextBlockFormat f = Formato_Bloque(p);
    if (d.Salto_Pendiente) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        d.Salto_Pendiente = false;
    }
    d.Cursor.setBlockFormat(f);
    d.Formateado = true;
    int estilo = 0, nivel = 0, clave = 0;
    if (p.Lista != 0) {
        clave = p.Lista;
        nivel = qBound(0, p.Nivel, 8);
        estilo = QTextListFormat::ListDisc;
        const auto ov = m_sobrescrituras.constFind(p.Lista);
        // \lsN names an override, and the override names the list. When either is missing the
        // paragraph still becomes a list item, with a plain disc.
        const auto li = ov != m_sobrescrituras.constEnd() ? m_listas.constFind(*ov) : m_listas.constEnd();
        // The outline numbering: the paragraph takes its level, and the outline's levels are
        // read once from its list; the numbers are set when the whole document is there.
        bool esquema = li != m_listas.constEnd() && m_listas_esquema.contains(li.key());
        // A list not called "Outline" also counts as one when the number of any level repeats
        // those of the levels above, as in 1.2.
        if (li != m_listas.constEnd() && !esquema)
            for (int k = 0; k < li->size() && !esquema; ++k) esquema = Nivel_De_Lista((*li)[k], k).Previos;
        // Outline numbering exists in the body alone; in a header or footer the same list goes on
        // as an ordinary Qt list.
        if (esquema && d.Doc == m_docs.front().Doc) {
            if (!m_hay_esquema) {
                m_hay_esquema = true;
                m_esquema.clear();
                for (int k = 0; k < 9; ++k)
                    m_esquema << (k < li->size() ? Nivel_De_Lista((*li)[k], k) : tNivelEsquema());
            }
            // Merged and not set, so that the format just applied stays. Returning here keeps the
            // paragraph out of any QTextList.
            QTextBlockFormat m;
            m.setProperty(PropRtf::Nivel_Esquema, nivel);
            d.Cursor.mergeBlockFormat(m);
            return;
        }
        if (li != m_listas.constEnd() && nivel < li->size()) {
            const tNivelLista& n = (*li)[nivel];
            switch (n.Nfc) {
                case 0: estilo = QTextListFormat::ListDecimal; break;
                case 1: estilo = QTextListFormat::ListUpperRoman; break;
                case 2: estilo = QTextListFormat::ListLowerRoman; break;
                case 3: estilo = QTextListFormat::ListUpperAlpha; break;
                case 4: estilo = QTextListFormat::ListLowerAlpha; break;
                case 23: {
                    const QString marca = n.Texto.mid(1, 1);  // after the length character
                    if (marca == u"o")
                        estilo = QTextListFormat::ListCircle;
                    else if (marca == QString(QChar(0x25AA)) || marca == u"\u00A7" || marca == QString(QChar(0xF0A7)))
                        estilo = QTextListFormat::ListSquare;
                    else
                        estilo = QTextListFormat::ListDisc;
                    break;
                }
                case 255: estilo = 0; break;
                default: estilo = QTextListFormat::ListDecimal; break;
            }
        }
    } else if (p.Estilo_Antiguo != 0) {
        // Paragraphs numbered by \pn name no list, so they share this key and one list per level.
        clave = -1;
        estilo = p.Estilo_Antiguo;
        nivel = qBound(0, p.Nivel_Antiguo, 8);
    }
    if (estilo == 0) return;
    const QPair<int, int> k(clave, nivel);
    // Paragraphs of the same list and level join one QTextList even with other text between them,
    // which keeps the numbers running. A change of style starts a new list in its place.
    QTextList* lista = d.Listas.value(k);
    if (lista && lista->format().style() == estilo) {
        lista->add(d.Cursor.block());
    } else {
        QTextListFormat fl;
        fl.setStyle(QTextListFormat::Style(estilo));
        fl.setIndent(nivel + 1);
        d.Listas.insert(k, d.Cursor.createList(fl));
    }
}

// Asegurar_Bloque is called even when there was no text, so that an empty paragraph or cell still
// comes into being. The next paragraph is only announced here.
void tAnalizador::Terminar_Parrafo(bool Celda) {
    Vaciar_Texto();
    Asegurar_Bloque();
    Aplicar_Formato_Bloque();
    tDocumentoDestino& d = D();
    // A \cell met outside a table has no cell to end and closes an ordinary paragraph instead.
    if (Celda && d.Tabla)
        d.Celda_Terminada = true;
    else
        d.Pendiente = true;
}

void tAnalizador::Salto_Pagina() {
    Vaciar_Texto();
    tDocumentoDestino& d = D();
    // The length of a block counts its separator, so 1 means empty. A \page in the middle of a
    // paragraph splits it, and the break goes to the second part through Salto_Pendiente.
    if (!d.Pendiente && d.Cursor.block().length() > 1) Terminar_Parrafo(false);
    D().Salto_Pendiente = true;
}

// Only marks the end; the row definition is left as it is, since a following row may use it again
// without a new \trowd.
void tAnalizador::Fin_Fila() {
    Vaciar_Texto();
    tDocumentoDestino& d = D();
    if (!d.Tabla) return;
    d.Fila_Terminada = true;
    d.Celda_Terminada = false;
}

// Finishes a header or footer while its group's state is still on top, then returns to the body.
// The document read stays in m_hf, and the body itself is never popped here.
void tAnalizador::Cerrar_Documento() {
    if (m_docs.size() <= 1) return;
    Vaciar_Texto();
    if (!D().Pendiente && !D().Formateado) Aplicar_Formato_Bloque();
    if (D().Tabla) Aplicar_Fusiones(D().Tabla, D().Fusiones);
    m_docs.pop_back();
}

// A level of an RTF list as the outline keeps it: the level text holds the numbers of the
// levels as placeholders (characters 0 to 8) among the texts around them.
tNivelEsquema tAnalizador::Nivel_De_Lista(const tNivelLista& N, int Nivel) const {
    tNivelEsquema r;
    switch (N.Nfc) {
        case 0: r.Estilo = QTextListFormat::ListDecimal; break;
        case 1: r.Estilo = QTextListFormat::ListUpperRoman; break;
        case 2: r.Estilo = QTextListFormat::ListLowerRoman; break;
        case 3: r.Estilo = QTextListFormat::ListUpperAlpha; break;
        case 4: r.Estilo = QTextListFormat::ListLowerAlpha; break;
        case 23: case 255: r.Estilo = 0; break;
        default: r.Estilo = QTextListFormat::ListDecimal; break;
    }
    const QString t = N.Texto.mid(1);  // after the length character
    int primero = -1, propio = -1;
    for (int i = 0; i < t.size(); ++i) {
        const ushort c = t[i].unicode();
        if (c > 8) continue;
        if (primero < 0) primero = i;
        if (int(c) == Nivel) propio = i;
        // A level that quotes a lower-numbered one prints the numbers above it too. For level 1
        // with the text 0 . 1 . as placeholders and dots, Previos is true and Despues is ".".
        if (int(c) < Nivel) r.Previos = true;
    }
    QString limpio = t;
    limpio.remove(QLatin1Char(';'));
    if (propio >= 0) {
        r.Despues = t.mid(propio + 1);
        r.Despues.remove(QLatin1Char(';'));
        // Text before the number is kept only on levels that show their own number alone: a level
        // 0 text of "(", placeholder, ")" gives Antes "(" and Despues ")".
        if (!r.Previos) r.Antes = t.left(primero);
    } else if (primero < 0) {
        r.Estilo = 0;  // no number on this level
    }
    return r;
}

// Chooses which of the four documents read reach the caller. Our own mark decides when present.
// Otherwise \titlepg with text only in the first page's kind means the first page alone, and with
// text only in the normal kind, all pages but the first.
void tAnalizador::Resolver_Cabeceras() {
    auto vacio = [](const std::unique_ptr<QTextDocument>& d) { return !d || d->isEmpty(); };
    const bool primera_vacia = vacio(m_hf[2]) && vacio(m_hf[3]);
    const bool normal_vacia = vacio(m_hf[0]) && vacio(m_hf[1]);
    tImpresionCabecera modo = tImpresionCabecera::Todas;
    if (m_modo_cabeceras >= 0 && m_modo_cabeceras <= 3)
        modo = tImpresionCabecera(m_modo_cabeceras);
    else if (m_primera_distinta && !primera_vacia && normal_vacia)
        modo = tImpresionCabecera::Solo_Primera;
    else if (m_primera_distinta && primera_vacia && !normal_vacia)
        modo = tImpresionCabecera::Salvo_Primera;
    Datos_Doc_Rtf(m_docs.front().Doc)->Cabeceras = modo;
    // Just one pair is handed over, so when both kinds have text and no mark says otherwise, the
    // normal pair is used for all pages.
    const int base = modo == tImpresionCabecera::Solo_Primera ? 2 : 0;
    QTextDocument* destinos[2] = {m_cabecera, m_pie};
    for (int i = 0; i < 2; ++i) {
        QTextDocument* destino = destinos[i];
        const std::unique_ptr<QTextDocument>& origen = m_hf[base + i];
        if (!destino || vacio(origen)) continue;
        // The pictures of the header are resources of the document they were read into.
        QTextCursor c(destino);
        c.insertFragment(QTextDocumentFragment(origen.get()));
        for (QTextBlock b = origen->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat()) continue;
                const QString nombre = f.toImageFormat().name();
                destino->addResource(QTextDocument::ImageResource, QUrl(nombre),
                                     origen->resource(QTextDocument::ImageResource, QUrl(nombre)));
            }
        // A fragment brings one paragraph more than the document had: the empty first one goes.
        QTextCursor ultimo(destino);
        ultimo.movePosition(QTextCursor::End);
        if (ultimo.block().length() == 1 && destino->blockCount() > 1 && !ultimo.currentTable()) {
            ultimo.deletePreviousChar();
        }
        Registrar_Objetos_Rtf(destino);
    }
}

// Runs once, after the last paragraph. A page is stored only if some page word was read, which
// leaves the document's former page in place for RTF without one.
void tAnalizador::Terminar_Documento(QTextDocument* Cuerpo) {
    Resolver_Cabeceras();
    tDatosDocRtf* datos = Datos_Doc_Rtf(Cuerpo);
    if (m_hay_pagina) {
        tPaginaRtf p = m_pagina_doc;
        p.Acotar();
        datos->Pagina = p;
    }
    datos->Estilos = m_estilos;
    datos->Esquema = m_hay_esquema ? m_esquema : QList<tNivelEsquema>();
    Registrar_Objetos_Rtf(Cuerpo);
    // Renumerar_Esquema is given only the document, so the levels have to be stored in its data
    // before this call.
    if (m_hay_esquema) Renumerar_Esquema(Cuerpo);
}

// Called while the \pict group's state is still on top. The picture is taken out and the member
// reset first, so no early return can leave old data for the next picture.
void tAnalizador::Insertar_Imagen() {
    tImagen img = m_imagen;
    m_imagen = tImagen();
    // The picture inside a linked picture's field only gives the size it is shown at.
    if (!m_campos.isEmpty()) {
        tCampoRtf tipo;
        QString argumento;
        if (Clase_Campo(m_campos.last().Instruccion, &tipo, &argumento) == tClaseCampo::Imagen_Vinculada) {
            // In floating point and bounded: a file's size times its scale can pass what an int holds.
            const auto escalado = [](int Tamano, int Escala) {
                return qRound(qBound(-1e9, Tamano * (qBound(1, Escala, 1000) / 100.0), 1e9));
            };
            // The size goes to the field and the picture is not inserted: a goal of 3000 twips at
            // 50 per cent is remembered as 1500.
            m_campos.last().Ancho_Meta = escalado(img.Ancho_Meta, img.Escala_X);
            m_campos.last().Alto_Meta = escalado(img.Alto_Meta, img.Escala_Y);
            return;
        }
    }
    if (img.Tipo == tImagen::Ninguna) {
        qCDebug(lcRichText) << "picture in a format the reader does not show, skipped";
        return;
    }
    QByteArray datos = img.Binario;
    if (datos.isEmpty()) {
        // A digit without its pair at the end is dropped, so the rest still makes whole bytes.
        if (img.Hex.size() % 2) img.Hex.chop(1);
        datos = QByteArray::fromHex(img.Hex);
    }
    QByteArray recurso;
    QImage imagen;
    if (img.Tipo == tImagen::Dib) {
        // A device-independent bitmap lacks the file header that the BMP reader expects.
        if (datos.size() < 40) return;
        const auto le32 = [&](int o) {
            return quint32(quint8(datos[o])) | quint32(quint8(datos[o + 1])) << 8 | quint32(quint8(datos[o + 2])) << 16 |
                   quint32(quint8(datos[o + 3])) << 24;
        };
        const quint32 cabecera = le32(0);
        const int bits = quint8(datos[14]) | quint8(datos[15]) << 8;
        const quint32 usados = le32(32);
        const quint32 compresion = le32(16);
        if (cabecera < 12 || cabecera > quint32(datos.size())) return;
        // Without a stated count, a bitmap of up to 8 bits has a full palette, 256 entries for 8
        // bits. The bits are tested before shifting, since the field can hold values too big for a
        // shift.
        quint32 paleta = usados ? usados : (bits <= 8 ? (1u << bits) : 0);
        if (paleta > 256) return;
        // Where the pixels start, counted from the added 14-byte file header: 54 for a plain
        // 24-bit bitmap with a 40-byte header, 1078 for an 8-bit one with a full palette. The 12
        // bytes are the three colour masks that follow such a header.
        quint32 inicio = 14 + cabecera + paleta * 4 + (compresion == 3 && cabecera == 40 ? 12 : 0);
        QByteArray bmp("BM");
        const quint32 total = 14 + quint32(datos.size());
        // The rest of the file header: total size, reserved bytes and pixel offset, each with its
        // lowest byte first.
        for (quint32 v : {total, quint32(0), inicio})
            for (int i = 0; i < 4; ++i) bmp.append(char((v >> (8 * i)) & 0xFF));
        bmp += datos;
        if (!imagen.loadFromData(bmp, "BMP")) return;
        QBuffer b(&recurso);
        b.open(QIODevice::WriteOnly);
        // A picture kept without its data would show as a broken picture and vanish on saving.
        if (!imagen.save(&b, "PNG") || recurso.isEmpty()) {
            qCDebug(lcRichText) << "bitmap that cannot be kept as PNG, skipped";
            return;
        }
    } else {
        if (!imagen.loadFromData(datos, img.Tipo == tImagen::Png ? "PNG" : "JPEG")) {
            qCDebug(lcRichText) << "picture data that does not decode, skipped";
            return;
        }
        // Decoding above was only to prove that the data is a picture and to learn its size; the
        // original bytes are what the document keeps.
        recurso = datos;
    }
    Asegurar_Bloque();
    tDocumentoDestino& d = D();
    // The counter runs through body, headers and footers together, so a header's pictures keep
    // distinct names when Resolver_Cabeceras copies them.
    const QString nombre = QStringLiteral("rtf-imagen-%1.%2").arg(++m_num_imagen).arg(img.Tipo == tImagen::Jpeg ? "jpg" : "png");
    d.Doc->addResource(QTextDocument::ImageResource, QUrl(nombre), recurso);
    QTextImageFormat f;
    f.setName(nombre);
    double ancho = imagen.width(), alto = imagen.height();
    // A goal size replaces the pixel size and the scale then applies to either: 1440 twips at 50
    // per cent show as 48 pixels. The final bounds keep the picture visible and its size
    // reasonable.
    if (img.Ancho_Meta > 0) ancho = img.Ancho_Meta / Twips_Por_Pixel;
    if (img.Alto_Meta > 0) alto = img.Alto_Meta / Twips_Por_Pixel;
    ancho = ancho * qBound(1, img.Escala_X, 1000) / 100.0;
    alto = alto * qBound(1, img.Escala_Y, 1000) / 100.0;
    f.setWidth(qBound(1.0, ancho, 10000.0));
    f.setHeight(qBound(1.0, alto, 10000.0));
    if (img.Parrafo) f.setProperty(PropRtf::Anclaje_Parrafo, true);
    if (!E().Car.Enlace.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(E().Car.Enlace);
    }
    d.Cursor.insertImage(f);
}

// Symbols other than the byte escape, which Ejecutar handles itself. They give their character to
// the current destination, so a doubled backslash in a field instruction arrives there as one.
void tAnalizador::Simbolo(char s) {
    const tDestino dest = E().Destino;
    if (s == '*') {
        // Remembered for the very next word, where Palabra reads and clears it.
        m_asterisco = true;
        return;
    }
    if (dest == tDestino::Imagen) return;
    switch (s) {
        case '\\': case '{': case '}': Recibir_Texto(QString(QChar(s))); break;
        case '~': Recibir_Texto(QString(QChar(0x00A0))); break;
        case '-': Recibir_Texto(QString(QChar(0x00AD))); break;
        case '_': Recibir_Texto(QString(QChar(0x2011))); break;
        case '\t': Recibir_Texto(QStringLiteral("\t")); break;
        default: break;  // \: \| and the rest carry nothing for us
    }
}

// Group-starting words that say where the group's content goes. True when handled.
bool tAnalizador::Palabra_Destino(const QByteArray& w, bool Asterisco, bool p, int v) {
    tEstado& e = E();
    auto saltar = [&] { e.Destino = tDestino::Saltar; return true; };
    if (w == "fonttbl") { e.Destino = tDestino::Fuentes; return true; }
    if (w == "colortbl") { e.Destino = tDestino::Colores; m_colores.clear(); return true; }
    if (w == "listtable") { e.Destino = tDestino::Listas; return true; }
    if (w == "listoverridetable") { e.Destino = tDestino::Sobrescrituras; return true; }
    if (w == "stylesheet") {
        if (e.Destino != tDestino::Texto || m_docs.size() > 1) return saltar();
        e.Destino = tDestino::Estilos;
        return true;
    }
    if (w == "listname") {
        if (e.Destino != tDestino::Listas) return saltar();
        e.Destino = tDestino::NombreLista;
        m_nombre_lista.clear();
        return true;
    }
    if (w == "tevoimpcab") {
        if (p) m_modo_cabeceras = qBound(0, v, 3);
        return saltar();
    }
    if (w == "pict") {
        if (e.Destino == tDestino::Imagen || e.Destino == tDestino::Saltar) return saltar();
        if (e.Destino == tDestino::ResultadoCampo) {
            // Only a linked picture's result picture is read, for the size it is shown at.
            tCampoRtf tipo;
            QString argumento;
            // A result picture of any other field is dropped, as the field's object stands for it.
            if (m_campos.isEmpty() ||
                Clase_Campo(m_campos.last().Instruccion, &tipo, &argumento) != tClaseCampo::Imagen_Vinculada)
                return saltar();
        }
        e.Destino = tDestino::Imagen;
        e.Cierre = tCierre::Imagen;
        m_imagen = tImagen();
        m_imagen.Parrafo = m_anclaje_parrafo;
        return true;
    }
    if (w == "shppict" || w == "shp" || w == "shpinst" || w == "sp" || w == "sv" || w == "object") {
        // Shapes are read for their pictures only. A shape inside a field instruction, a bookmark
        // or another special group is skipped whole.
        if (e.Destino != tDestino::Texto && e.Destino != tDestino::SoloImagenes) return saltar();
        e.Destino = tDestino::SoloImagenes;
        if (w == "shp") {
            e.Cierre = tCierre::Forma;
            m_anclaje_parrafo = false;
        }
        return true;
    }
    if (w == "result") {
        // The result of an embedded object is shown as ordinary text, which lifts the restriction
        // for this group alone.
        if (e.Destino == tDestino::SoloImagenes) e.Destino = tDestino::Texto;
        return true;
    }
    if (w == "field") {
        // A field nested deeper than this is skipped entirely, result included, and no entry is
        // added, so the closing of its group has none to take.
        if (m_campos.size() >= 64) return saltar();
        m_campos.append(tCampoAbierto());
        e.Cierre = tCierre::Campo;
        return true;
    }
    if (w == "fldinst") {
        e.Destino = m_campos.isEmpty() ? tDestino::Saltar : tDestino::Instruccion;
        return true;
    }
    if (w == "fldrslt") {
        // Relies on the instruction group having closed already, since its last characters reach
        // the field at that flush. Without an open field the group is read as plain text.
        if (m_campos.isEmpty()) return true;
        tCampoRtf tipo;
        QString argumento;
        if (Clase_Campo(m_campos.last().Instruccion, &tipo, &argumento) != tClaseCampo::Ninguna) {
            // A field we keep as an object: its result is only what it showed last time.
            if (e.Destino == tDestino::Texto) e.Destino = tDestino::ResultadoCampo;
            return true;
        }
        // Set in the result group's own state, so all text and pictures inside carry the link and
        // it ends with the group. It is empty for fields that are no hyperlink.
        e.Car.Enlace = Destino_Hipervinculo(m_campos.last().Instruccion);
        return true;
    }
    int clase = -1;
    if (w == "header" || w == "headerr") clase = 0;
    else if (w == "footer" || w == "footerr") clase = 1;
    else if (w == "headerf") clase = 2;
    else if (w == "footerf") clase = 3;
    else if (w == "headerl" || w == "footerl") return saltar();  // even pages: one header serves every page here
    if (clase >= 0) {
        QTextDocument* destino = clase % 2 == 0 ? m_cabecera : m_pie;
        // The first of each kind stands. Later ones, those nested in another header, and those the
        // caller gave no document for are skipped.
        if (!destino || m_hf[clase] || e.Destino != tDestino::Texto || m_docs.size() > 1) return saltar();
        m_hf[clase] = std::make_unique<QTextDocument>();
        m_hf[clase]->setDefaultFont(destino->defaultFont());
        tDocumentoDestino d;
        d.Doc = m_hf[clase].get();
        d.Cursor = QTextCursor(d.Doc);
        m_docs.push_back(d);
        e.Cierre = tCierre::Documento;
        // The body's paragraph properties must not reach the header, or one met in the middle of a
        // table would start a table there.
        e.Par = tParrafo();
        return true;
    }
    if (w == "bkmkstart" || w == "bkmkend") {
        if (e.Destino != tDestino::Texto) return saltar();
        e.Destino = tDestino::Marcador;
        e.Cierre = w == "bkmkstart" ? tCierre::Marcador : tCierre::MarcadorFin;
        m_marcador.clear();
        return true;
    }
    if (w == "pn") {
        e.Destino = tDestino::NumeracionAntigua;
        e.Cierre = tCierre::NumeracionAntigua;
        // Decimal until a word inside the group names another style.
        m_pn_estilo = QTextListFormat::ListDecimal;
        m_pn_nivel = 0;
        return true;
    }
    // Besides data with no use here, these include groups that repeat what is read elsewhere:
    // listtext and pntext hold the written-out number of a list item, and nonshppict a second copy
    // of a picture.
    static const QSet<QByteArray> ignoradas = {
        "info", "footnote", "annotation", "comment", "xe", "tc", "txe", "rxe", "pntext", "listtext",
        "pntxta", "pntxtb", "nonshppict", "shprslt", "shptxt", "objdata", "objclass", "objname", "revtbl",
        "rsidtbl", "filetbl", "author", "operator", "title", "subject", "keywords", "doccomm", "company", "buptim",
        "creatim", "printim", "revtim", "atnid", "atnauthor", "atrfstart", "atrfend",
        "fldtype", "datafield", "falt", "panose", "template", "levelnumbers", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "pgdsctbl", "generator", "userprops",
        "docvar", "background", "private", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "sn",
        "do", "blipuid", "picprop", "lfolevel", "mmathPr", "fchars", "lchars", "wgrffmtfilter", "pgptbl",
        "protusertbl", "nesttableprops", "nonesttables", "formfield", "ud"};
    if (ignoradas.contains(w)) return saltar();
    if (w == "upr") return true;  // its content is the ANSI alternative; \ud (skipped) the Unicode one
    // RTF marks with \* the groups a reader may ignore when it does not know them. Without the
    // mark an unknown word is passed on and the group's text still counts.
    if (Asterisco) return saltar();
    return false;
}

// The destination words are tried first, and whatever they leave goes by the group's destination.
// The state is fetched after that, and no word handled below opens or closes a group.
void tAnalizador::Palabra(const tTokenRtf& t) {
    const QByteArray& w = t.Nombre;
    const bool p = t.Tiene_Parametro;
    const int v = t.Parametro;
    const bool asterisco = m_asterisco;
    m_asterisco = false;
    // The words listed only produce characters and change no format, so the run goes on in one
    // piece. Any other word may alter the format, and the text before it has to be written with
    // the old one.
    if (w != "u" && w != "tab" && w != "emdash" && w != "endash" && w != "bullet" && w != "lquote" && w != "rquote" &&
        w != "ldblquote" && w != "rdblquote" && w != "emspace" && w != "enspace" && w != "qmspace")
        Vaciar_Texto();
    if (Palabra_Destino(w, asterisco, p, v)) return;
    tEstado& e = E();
    switch (e.Destino) {
        case tDestino::Fuentes:
            if (w == "f") {
                m_fuente_actual = v;
                // Creates the entry, so that \deff or \f can find the font even before its name
                // has been read.
                m_fuentes[v];
            } else if (w == "fcharset") {
                m_fuentes[m_fuente_actual].Charset = v;
            } else if (w == "uc") {
                e.Uc = qBound(0, v, 10);
            } else if (w == "u") {
                // A name outside the code page comes as \uN with its fallback characters after
                // it, which are skipped as in the text.
                const int u = v < 0 ? v + 65536 : v;
                Recibir_Texto(QString(QChar(char16_t(u >= 0 && u <= 0xFFFF ? u : 0xFFFD))));
                m_saltar = e.Uc;
            }
            return;
        case tDestino::Colores:
            if (w == "red") m_rojo = v;
            else if (w == "green") m_verde = v;
            else if (w == "blue") m_azul = v;
            return;
        case tDestino::Listas:
        case tDestino::NivelTexto:
            if (w == "list") {
                m_lista_trabajo.clear();
                // Both are cleared at the start of each list, so one that lacks an id or levels
                // cannot take them from the list before.
                m_lista_id = 0;
                e.Cierre = tCierre::Lista;
            } else if (w == "listlevel") {
                if (m_lista_trabajo.size() < 9) m_lista_trabajo.append(tNivelLista());
            } else if ((w == "levelnfc" || w == "levelnfcn") && !m_lista_trabajo.isEmpty()) {
                m_lista_trabajo.last().Nfc = v;
            } else if (w == "leveltext") {
                e.Destino = tDestino::NivelTexto;
            } else if (w == "listid") {
                m_lista_id = v;
            } else if (w == "u" && e.Destino == tDestino::NivelTexto) {
                Recibir_Texto(QString(QChar(char16_t(v < 0 ? v + 65536 : v))));
                m_saltar = e.Uc;
            }
            return;
        case tDestino::Sobrescrituras:
            if (w == "listoverride") {
                m_sobre_lista = m_sobre_ls = 0;
                e.Cierre = tCierre::Sobrescritura;
            } else if (w == "listid") {
                m_sobre_lista = v;
            } else if (w == "ls") {
                m_sobre_ls = v;
            }
            return;
        case tDestino::NumeracionAntigua:
            if (w == "pnlvlblt") m_pn_estilo = QTextListFormat::ListDisc;
            else if (w == "pnlvlbody") m_pn_nivel = 0;
            else if (w == "pnlvl") m_pn_nivel = qBound(1, v, 9) - 1;  // bounded first: v may be INT_MIN
            else if (w == "pndec") m_pn_estilo = QTextListFormat::ListDecimal;
            else if (w == "pnlcltr") m_pn_estilo = QTextListFormat::ListLowerAlpha;
            else if (w == "pnucltr") m_pn_estilo = QTextListFormat::ListUpperAlpha;
            else if (w == "pnlcrm") m_pn_estilo = QTextListFormat::ListLowerRoman;
            else if (w == "pnucrm") m_pn_estilo = QTextListFormat::ListUpperRoman;
            return;
        case tDestino::Imagen:
            if (w == "pngblip") m_imagen.Tipo = tImagen::Png;
            else if (w == "jpegblip") m_imagen.Tipo = tImagen::Jpeg;
            else if (w == "dibitmap") m_imagen.Tipo = tImagen::Dib;
            else if (w == "emfblip" || w == "wmetafile" || w == "macpict" || w == "wbitmap" || w == "pmmetafile")
                m_imagen.Tipo = tImagen::Ninguna;
            else if (w == "picw") m_imagen.Ancho = v;
            else if (w == "pich") m_imagen.Alto = v;
            else if (w == "picwgoal") m_imagen.Ancho_Meta = v;
            else if (w == "pichgoal") m_imagen.Alto_Meta = v;
            else if (w == "picscalex") m_imagen.Escala_X = v;
            else if (w == "picscaley") m_imagen.Escala_Y = v;
            return;
        case tDestino::Estilos:
            // In the stylesheet \s gives the number of the style being defined. The other words
            // act on the group's state as in the text, and Terminar_Estilo turns that state into
            // the style's formats.
            if (w == "s") m_estilo.Numero = qBound(0, v, 9999);
            else if (w == "sbasedon") m_estilo.Basado_En = v;
            else if (w == "snext") m_estilo.Siguiente = v;
            else if (w == "cs" || w == "ds" || w == "ts" || w == "tsrowd") m_estilo_parrafo = false;
            else Palabra_Texto(w, p, v);
            return;
        case tDestino::SoloImagenes:
            // Kept in a member because the \pict comes in a deeper group; it is cleared when the
            // \shp group closes.
            if (w == "shpbypara") m_anclaje_parrafo = true;
            Palabra_Texto(w, p, v);
            return;
        case tDestino::Instruccion:
        case tDestino::Texto:
            Palabra_Texto(w, p, v);
            return;
        case tDestino::Saltar:
        case tDestino::Marcador:
        case tDestino::ResultadoCampo:
        case tDestino::NombreLista: return;
    }
}

// Updates the state in force and never checks ranges of colours or measures, which is left to the
// format makers. It also serves styles, shapes and field instructions, where only the text and
// structure words at the end are held back.
void tAnalizador::Palabra_Texto(const QByteArray& w, bool p, int v) {
    tEstado& e = E();
    tCaracter& c = e.Car;
    tParrafo& par = e.Par;
    // A switch word is on when bare or with a value other than zero: \b and \b1 turn bold on, \b0
    // turns it off.
    const bool on = !p || v != 0;
    const bool texto = e.Destino == tDestino::Texto;
    // Document-wide settings.
    if (w == "ansi") { m_pagina = 1252; return; }
    if (w == "mac") { m_pagina = 10000; return; }
    if (w == "pc") { m_pagina = 437; return; }
    if (w == "pca") { m_pagina = 850; return; }
    if (w == "ansicpg") { m_pagina = v > 0 ? v : 1252; return; }
    if (w == "deff") { m_fuente_defecto = v; return; }
    if (w == "uc") { e.Uc = qBound(0, v, 10); return; }
    if (w == "u") {
        const int u = v < 0 ? v + 65536 : v;
        Recibir_Texto(QString(QChar(char16_t(u >= 0 && u <= 0xFFFF ? u : 0xFFFD))));
        m_saltar = e.Uc;
        return;
    }
    // Special characters.
    struct tEspecial { const char* Palabra; char16_t Caracter; };
    static const tEspecial especiales[] = {
        {"tab", u'\t'}, {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005}, {"line", 0x2028}};
    for (const tEspecial& s : especiales) {
        if (w == s.Palabra) {
            Recibir_Texto(QString(QChar(s.Caracter)));
            return;
        }
    }
    // Character formatting.
    if (w == "plain") { const QString enlace = c.Enlace; c = tCaracter(); c.Enlace = enlace; return; }
    if (w == "f") { c.Fuente = v; return; }
    if (w == "fs") { c.Medio_Puntos = p ? v : 24; return; }
    if (w == "b") { c.Negrita = on; return; }
    if (w == "i") { c.Cursiva = on; return; }
    if (w == "strike" || w == "striked") { c.Tachado = on; return; }
    if (w == "v") { c.Oculto = on; return; }
    if (w == "ul" || w == "uldb" || w == "ulth" || w == "ulw") { c.Subrayado = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; return; }
    if (w == "ulnone") { c.Subrayado = QTextCharFormat::NoUnderline; return; }
    if (w == "uld" || w == "ulthd") { c.Subrayado = QTextCharFormat::DotLine; return; }
    if (w == "uldash" || w == "ulthdash" || w == "ulldash") { c.Subrayado = QTextCharFormat::DashUnderline; return; }
    if (w == "uldashd" || w == "ulthdashd") { c.Subrayado = QTextCharFormat::DashDotLine; return; }
    if (w == "uldashdd" || w == "ulthdashdd") { c.Subrayado = QTextCharFormat::DashDotDotLine; return; }
    if (w == "ulwave" || w == "ulhwave" || w == "ululdbwave") { c.Subrayado = QTextCharFormat::WaveUnderline; return; }
    if (w == "cf") { c.Color = v; return; }
    if (w == "cb" || w == "highlight" || w == "chcbpat") { c.Fondo = v; return; }
    if (w == "super") { c.Vertical = 1; return; }
    if (w == "sub") { c.Vertical = 2; return; }
    if (w == "nosupersub") { c.Vertical = 0; return; }
    // Paragraph formatting.
    if (w == "pard") { par = tParrafo(); return; }
    if (w == "ql") { par.Alineacion = Qt::AlignLeft; return; }
    if (w == "qr") { par.Alineacion = Qt::AlignRight; return; }
    if (w == "qc") { par.Alineacion = Qt::AlignHCenter; return; }
    if (w == "qj" || w == "qd") { par.Alineacion = Qt::AlignJustify; return; }
    if (w == "li" || w == "lin") { par.Izquierda = v; return; }
    if (w == "ri" || w == "rin") { par.Derecha = v; return; }
    if (w == "fi") { par.Primera = v; return; }
    if (w == "sb") { par.Antes = v; return; }
    if (w == "sa") { par.Despues = v; return; }
    if (w == "sl") { par.Linea = v; return; }
    if (w == "slmult") { par.Linea_Multiple = v != 0; return; }
    if (w == "intbl") { par.En_Tabla = true; return; }
    if (w == "itap") { par.En_Tabla = v > 0; return; }
    if (w == "pagebb") { par.Salto_Pagina = on; return; }
    if (w == "ls") { par.Lista = v; return; }
    if (w == "ilvl") { par.Nivel = v; return; }
    if (w == "s") { par.Estilo = qBound(0, v, 9999); return; }
    if (w == "cbpat") { par.Fondo = v; return; }
    // Stored plus one so that 0 can mean none: \outlinelevel0 becomes heading level 1, and a value
    // out of range takes the heading away.
    if (w == "outlinelevel") { par.Contorno = p && v >= 0 && v <= 8 ? v + 1 : 0; return; }
    if (w == "tqr") { m_tipo_tab = QTextOption::RightTab; return; }
    if (w == "tqc") { m_tipo_tab = QTextOption::CenterTab; return; }
    if (w == "tqdec") { m_tipo_tab = QTextOption::DelimiterTab; return; }
    if (w == "tx" || w == "tb") {
        // At most the stops a ruler can hold, each on the page.
        if (w == "tx" && par.Tabs.size() < 64) {
            // The kind comes in a word of its own before the position: \tqr\tx2880 gives a right
            // tab at 192 pixels.
            QTextOption::Tab t(qBound(0, v, 31680) / Twips_Por_Pixel, m_tipo_tab,
                               m_tipo_tab == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
            par.Tabs.append(t);
        }
        // A kind holds for one stop only, so the next \tx without its own word is a left tab
        // again.
        m_tipo_tab = QTextOption::LeftTab;
        return;
    }
    // The page: for the whole document, from its settings or its (first) section's.
    struct tMedida { const char* Palabra; int tPaginaRtf::*Campo; };
    static const tMedida medidas[] = {
        {"paperw", &tPaginaRtf::Ancho},     {"pgwsxn", &tPaginaRtf::Ancho},      {"paperh", &tPaginaRtf::Alto},
        {"pghsxn", &tPaginaRtf::Alto},      {"margl", &tPaginaRtf::Izquierda},   {"marglsxn", &tPaginaRtf::Izquierda},
        {"margr", &tPaginaRtf::Derecha},    {"margrsxn", &tPaginaRtf::Derecha},  {"margt", &tPaginaRtf::Arriba},
        {"margtsxn", &tPaginaRtf::Arriba},  {"margb", &tPaginaRtf::Abajo},       {"margbsxn", &tPaginaRtf::Abajo},
        {"headery", &tPaginaRtf::Cabecera}, {"footery", &tPaginaRtf::Pie}};
    for (const tMedida& m : medidas)
        if (w == m.Palabra) {
            // The word counts as handled in any case, but only one with a value, in the body's own
            // text, changes the page.
            if (texto && m_docs.size() == 1 && p) {
                m_pagina_doc.*m.Campo = v;
                m_hay_pagina = true;
            }
            return;
        }
    if (w == "landscape" || w == "lndscpsxn") {
        if (texto && m_docs.size() == 1) {
            m_pagina_doc.Horizontal = true;
            m_hay_pagina = true;
        }
        return;
    }
    if (w == "titlepg") { if (m_docs.size() == 1) m_primera_distinta = true; return; }
    // Table rows.
    if (w == "trowd") {
        m_celdas_x.clear();
        m_celdas_fondo.clear();
        m_celdas_fusion.clear();
        m_celdas_valign.clear();
        m_fondo_celda = 0;
        m_fusion_celda = 0;
        m_valign_celda = 0;
        m_bordes = false;
        return;
    }
    if (w == "clvertalt") { m_valign_celda = 0; return; }
    if (w == "clvertalc") { m_valign_celda = 1; return; }
    if (w == "clvertalb") { m_valign_celda = 2; return; }
    if (w == "clmgf") { m_fusion_celda |= Fusion_Primera; return; }
    if (w == "clmrg") { m_fusion_celda |= Fusion_Sigue; return; }
    if (w == "clvmgf") { m_fusion_celda |= Fusion_V_Primera; return; }
    if (w == "clvmrg") { m_fusion_celda |= Fusion_V_Sigue; return; }
    if (w == "clcbpat") { m_fondo_celda = v; return; }
    if (w == "cellx") {
        // \cellx closes the definition of one cell, so shading, merge marks and alignment are
        // collected before it and go in together. This keeps the vectors equally long, and cells
        // past the limit are dropped from all of them.
        if (m_celdas_x.size() < Columnas_Maximas) {
            m_celdas_x.append(v);
            m_celdas_fondo.append(m_fondo_celda);
            m_celdas_fusion.append(m_fusion_celda);
            m_celdas_valign.append(m_valign_celda);
        }
        // Reset even when the cell was dropped, so that its marks do not pass to the next one.
        m_fondo_celda = 0;
        m_fusion_celda = 0;
        m_valign_celda = 0;
        return;
    }
    if (w == "brdrw") { m_ancho_borde = qBound(1, v, 75); return; }
    if (w == "brdrs" || w == "brdrth" || w == "brdrdb" || w == "brdrsh" || w == "brdrdot" || w == "brdrdash") {
        // One flag serves the whole table: it is read when Contexto_Tabla inserts the table, so
        // borders named in later rows do not change it.
        m_bordes = true;
        return;
    }
    // From here on the words write to the document, which a style, shape or field instruction must
    // not do.
    if (!texto) return;
    // Structure of the text.
    if (w == "par" || w == "nestcell" || w == "nestrow") { Terminar_Parrafo(false); return; }
    // Nested tables are not built: \nestcell and \nestrow end paragraphs inside the outer cell,
    // while this word ends the cell itself.
    if (w == "cell") { Terminar_Parrafo(true); return; }
    if (w == "row") { Fin_Fila(); return; }
    if (w == "page") { Salto_Pagina(); return; }
}

}  // namespace

// The targets are cleared before any check, so a refused input leaves them empty and not with
// their former text. The header and footer may be null; without a body the answer is false and the
// reason is kept in m_error.
bool tLectorRtf::Leer(const QByteArray& Rtf, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie) {
    m_error.clear();
    for (QTextDocument* d : {Cuerpo, Cabecera, Pie})
        if (d) d->clear();
    if (Cuerpo) {
        // What the document says of itself comes from what is read; the page stays as it
        // was unless the RTF gives one (a document written without page is put on the
        // editor's paper).
        tDatosDocRtf* datos = Datos_Doc_Rtf(Cuerpo);
        datos->Estilos.clear();
        datos->Esquema.clear();
        datos->Cabeceras = tImpresionCabecera::Todas;
    }
    m_cortado = false;
    if (!Cuerpo) {
        m_error = QStringLiteral("No document to read the RTF into");
        return false;
    }
    if (Rtf.size() > m_limites.Tamano_Maximo) {
        m_error = QStringLiteral("The RTF is larger than %1 bytes").arg(m_limites.Tamano_Maximo);
        return false;
    }
    if (!Es_Rtf(Rtf)) {
        m_error = QStringLiteral("The data is not an RTF document");
        return false;
    }
    bool ok;
    {
        // The inner scope destroys the analyser, with its cursors and the headers it owns, before
        // the documents may be cleared below.
        tAnalizador a(m_limites, Cuerpo, Cabecera, Pie);
        ok = a.Ejecutar(Rtf, &m_error);
        // A file cut short still counts as read, with this flag telling the caller; a failed
        // reading leaves it false.
        m_cortado = ok && a.Cortado();
    }
    if (!ok) {
        qCDebug(lcRichText) << "RTF not read:" << m_error;
        // A failure in the middle has already written paragraphs, and half a document must not
        // pass for the whole.
        for (QTextDocument* d : {Cuerpo, Cabecera, Pie})
            if (d) d->clear();
    }
    return ok;
}
