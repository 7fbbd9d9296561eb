#include "platform/richtext/LectorRtf.h"

#include "platform/richtext/CodificacionRtf.h"
#include "platform/richtext/LogRichText.h"
#include "platform/richtext/TokenizadorRtf.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <vector>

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
};

enum class tCierre { Nada, Campo, Documento, Imagen, Lista, Sobrescritura, NumeracionAntigua, Marcador };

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
};

struct tCaracter {
    int Fuente = -1;
    int Medio_Puntos = 24;
    bool Negrita = false, Cursiva = false, Tachado = false, Oculto = false;
    QTextCharFormat::UnderlineStyle Subrayado = QTextCharFormat::NoUnderline;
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

struct tNivelLista {
    int Nfc = 0;
    QString Texto;
};

struct tImagen {
    enum { Ninguna, Png, Jpeg, Dib } Tipo = Ninguna;
    QByteArray Hex, Binario;
    int Ancho = 0, Alto = 0, Ancho_Meta = 0, Alto_Meta = 0, Escala_X = 100, Escala_Y = 100;
};

// The target of a HYPERLINK field instruction: its address, or "#" and the bookmark of its
// \\l switch; empty for any other field. Switches with an argument (\\o tip, \\t frame) are passed over.
QString Destino_Hipervinculo(const QString& Instruccion) {
    struct tParte { QString Texto; bool Interruptor = false; };
    QVector<tParte> partes;
    const QString s = Instruccion.trimmed();
    for (int i = 0; i < s.size();) {
        if (s[i].isSpace()) {
            ++i;
            continue;
        }
        tParte parte;
        if (s[i] == u'"') {
            const int fin = int(s.indexOf(QLatin1Char('"'), i + 1));
            parte.Texto = s.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
            i = fin < 0 ? int(s.size()) : fin + 1;
        } else {
            while (i < s.size() && !s[i].isSpace() && s[i] != u'"') parte.Texto += s[i++];
            parte.Interruptor = parte.Texto.startsWith(QLatin1Char('\\'));
        }
        partes << parte;
    }
    if (partes.isEmpty() || partes.first().Texto.compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0) return {};
    QString url, marcador;
    for (int i = 1; i < partes.size(); ++i) {
        if (partes[i].Interruptor) {
            const QString sw = partes[i].Texto.mid(1).toLower();
            if ((sw == u"l" || sw == u"o" || sw == u"t") && i + 1 < partes.size()) {
                if (sw == u"l") marcador = partes[i + 1].Texto;
                ++i;
            }
        } else if (url.isEmpty()) {
            url = partes[i].Texto;
        }
    }
    if (!marcador.isEmpty()) url += QLatin1Char('#') + marcador;
    return url;
}

void Aplicar_Fusiones(QTextTable* Tabla, const QVector<QVector<quint8>>& Fusiones);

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

   private:
    tEstado& E() { return m_pila.back(); }
    tDocumentoDestino& D() { return m_docs.back(); }

    void Palabra(const tTokenRtf& t);
    bool Palabra_Destino(const QByteArray& w, bool Asterisco);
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

    QVector<int> m_celdas_x;
    QVector<int> m_celdas_fondo;
    int m_fondo_celda = 0;
    // Merge marks of the row's cells: \clmgf, \clmrg, \clvmgf, \clvmrg.
    enum : quint8 { Fusion_Primera = 1, Fusion_Sigue = 2, Fusion_V_Primera = 4, Fusion_V_Sigue = 8 };
    QVector<quint8> m_celdas_fusion;
    quint8 m_fusion_celda = 0;
    bool m_bordes = false;

    QStringList m_campos;  // instructions of the open fields, innermost last
    QString m_marcador;              // name of the bookmark being read
    QStringList m_marcadores;        // bookmarks waiting for the text they mark
    tImagen m_imagen;
    int m_num_imagen = 0;
};

bool tAnalizador::Ejecutar(const QByteArray& Rtf, QString* Error) {
    tTokenizadorRtf tk(Rtf);
    m_pila.push_back(tEstado());
    m_pila.back().Destino = tDestino::Saltar;  // nothing counts outside the root group
    bool raiz_abierta = false;
    for (;;) {
        const tTokenRtf t = tk.Siguiente();
        if (t.Tipo == tTokenRtf::Fin) break;
        if (t.Tipo == tTokenRtf::AbreGrupo) {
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
            if (m_pila.size() <= 2) break;  // the root closes: what follows is not part of it
            Cerrar_Grupo();
            continue;
        }
        if (m_pila.size() <= 1) continue;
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
                    Recibir_Bytes(t.Datos);
                } else {
                    Vaciar_Bytes();
                    Simbolo(t.Nombre.at(0));
                }
                break;
            case tTokenRtf::Palabra:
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
    Vaciar_Bytes();
    Vaciar_Texto();
    while (m_docs.size() > 1) Cerrar_Documento();
    if (!D().Pendiente && !D().Formateado) Aplicar_Formato_Bloque();
    if (D().Tabla) Aplicar_Fusiones(D().Tabla, D().Fusiones);
    return true;
}

void tAnalizador::Abrir_Grupo() {
    Vaciar_Bytes();
    Vaciar_Texto();
    m_saltar = 0;
    m_asterisco = false;
    tEstado nuevo = E();
    nuevo.Cierre = tCierre::Nada;
    m_pila.push_back(nuevo);
}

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
    m_pila.pop_back();
    switch (cierre) {
        case tCierre::Campo:
            if (!m_campos.isEmpty()) m_campos.removeLast();
            break;
        case tCierre::Documento:
        case tCierre::Imagen: break;
        case tCierre::Lista:
            if (m_lista_id != 0) m_listas.insert(m_lista_id, m_lista_trabajo);
            break;
        case tCierre::Sobrescritura:
            if (m_sobre_ls != 0) m_sobrescrituras.insert(m_sobre_ls, m_sobre_lista);
            break;
        case tCierre::Marcador:
            if (!m_marcador.trimmed().isEmpty() && m_marcadores.size() < 16) m_marcadores << m_marcador.trimmed();
            break;
        case tCierre::NumeracionAntigua:
            if (!m_pila.empty()) {
                E().Par.Estilo_Antiguo = m_pn_estilo;
                E().Par.Nivel_Antiguo = m_pn_nivel;
            }
            break;
        case tCierre::Nada: break;
    }
}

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
    if (E().Destino == tDestino::Fuentes) {
        const auto it = m_fuentes.constFind(m_fuente_actual);
        if (it != m_fuentes.constEnd() && Pagina_Codigos_De_Charset(it->Charset) != 0)
            pagina = Pagina_Codigos_De_Charset(it->Charset);
    } else {
        pagina = Pagina_Actual();
    }
    const QString s = Decodificar_Pagina(m_bytes, pagina);
    m_bytes.clear();
    Recibir_Texto(s);
}

void tAnalizador::Recibir_Texto(const QString& s) {
    switch (E().Destino) {
        case tDestino::Texto:
            if (!E().Car.Oculto) m_texto += s;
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
            if (!m_campos.isEmpty() && m_campos.last().size() < 4096) m_campos.last() += s;
            break;
        case tDestino::Marcador:
            if (m_marcador.size() < 256) m_marcador += s;
            break;
        case tDestino::Imagen:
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
    return f;
}

void tAnalizador::Vaciar_Texto() {
    if (m_texto.isEmpty()) return;
    const QString s = m_texto;
    m_texto.clear();
    Asegurar_Bloque();
    QTextCharFormat f = Formato_Caracter(E().Car);
    if (!m_marcadores.isEmpty()) {
        // A bookmark names the text that follows it, so links to it can find it.
        f.setAnchor(true);
        f.setAnchorNames(m_marcadores);
        m_marcadores.clear();
    }
    D().Cursor.insertText(s, f);
}

// Merges the cells that the rows marked, once the whole table is there.
void Aplicar_Fusiones(QTextTable* Tabla, const QVector<QVector<quint8>>& Fusiones) {
    enum : quint8 { Primera = 1, Sigue = 2, V_Primera = 4, V_Sigue = 8 };
    const int filas = qMin(Tabla->rows(), int(Fusiones.size()));
    for (int r = 0; r < filas; ++r) {
        const QVector<quint8>& fila = Fusiones[r];
        for (int c = 0; c < qMin(Tabla->columns(), int(fila.size())); ++c) {
            if (fila[c] & (Sigue | V_Sigue)) continue;  // covered by a span that starts before
            int ancho = 1, alto = 1;
            if (fila[c] & Primera)
                while (c + ancho < fila.size() && c + ancho < Tabla->columns() && (fila[c + ancho] & Sigue)) ++ancho;
            if (fila[c] & V_Primera)
                while (r + alto < filas && c < Fusiones[r + alto].size() && (Fusiones[r + alto][c] & V_Sigue)) ++alto;
            if (ancho > 1 || alto > 1) Tabla->mergeCells(r, c, alto, ancho);
        }
    }
}

void tAnalizador::Cerrar_Tabla() {
    tDocumentoDestino& d = D();
    if (!d.Tabla) return;
    Aplicar_Fusiones(d.Tabla, d.Fusiones);
    d.Fusiones.clear();
    d.Cursor = d.Tabla->lastCursorPosition();
    d.Cursor.movePosition(QTextCursor::NextBlock);
    d.Tabla = nullptr;
    d.Pendiente = false;
    d.Formateado = false;
    d.Celda_Terminada = d.Fila_Terminada = false;
}

// Opens, continues or closes the table that the paragraph about to receive content belongs to.
void tAnalizador::Contexto_Tabla(bool En_Tabla) {
    tDocumentoDestino& d = D();
    if (!En_Tabla) {
        Cerrar_Tabla();
        return;
    }
    if (!d.Tabla) {
        const int columnas = qBound(1, int(m_celdas_x.size()), Columnas_Maximas);
        QTextTableFormat ft;
        ft.setBorder(m_bordes ? 1 : 0);
        ft.setCellPadding(2);
        ft.setCellSpacing(0);
        ft.setBorderCollapse(true);
        if (m_celdas_x.size() == columnas) {
            QVector<QTextLength> anchos;
            qint64 anterior = 0;
            for (int x : m_celdas_x) {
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
        d.Fusiones = {m_celdas_fusion};
        d.Fila = d.Columna = 0;
        d.Fila_Terminada = d.Celda_Terminada = false;
    } else if (d.Fila_Terminada) {
        if (d.Fila + 1 >= d.Tabla->rows()) d.Tabla->appendRows(1);
        ++d.Fila;
        d.Fusiones.append(m_celdas_fusion);
        d.Columna = 0;
        d.Fila_Terminada = d.Celda_Terminada = false;
    } else if (d.Celda_Terminada) {
        d.Celda_Terminada = false;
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
    d.Cursor = celda.firstCursorPosition();
    d.Formateado = false;
    if (d.Columna < m_celdas_fondo.size()) {
        const int i = m_celdas_fondo[d.Columna];
        if (i > 0 && i < m_colores.size() && m_colores[i].isValid()) {
            QTextTableCellFormat fc = celda.format().toTableCellFormat();
            fc.setBackground(m_colores[i]);
            celda.setFormat(fc);
        }
    }
}

void tAnalizador::Asegurar_Bloque() {
    Contexto_Tabla(E().Par.En_Tabla);
    tDocumentoDestino& d = D();
    if (d.Pendiente) {
        d.Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        d.Pendiente = false;
        d.Formateado = false;
    }
}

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
        const auto li = ov != m_sobrescrituras.constEnd() ? m_listas.constFind(*ov) : m_listas.constEnd();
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
        clave = -1;
        estilo = p.Estilo_Antiguo;
        nivel = qBound(0, p.Nivel_Antiguo, 8);
    }
    if (estilo == 0) return;
    const QPair<int, int> k(clave, nivel);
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

void tAnalizador::Terminar_Parrafo(bool Celda) {
    Vaciar_Texto();
    Asegurar_Bloque();
    Aplicar_Formato_Bloque();
    tDocumentoDestino& d = D();
    if (Celda && d.Tabla)
        d.Celda_Terminada = true;
    else
        d.Pendiente = true;
}

void tAnalizador::Salto_Pagina() {
    Vaciar_Texto();
    tDocumentoDestino& d = D();
    if (!d.Pendiente && d.Cursor.block().length() > 1) Terminar_Parrafo(false);
    D().Salto_Pendiente = true;
}

void tAnalizador::Fin_Fila() {
    Vaciar_Texto();
    tDocumentoDestino& d = D();
    if (!d.Tabla) return;
    d.Fila_Terminada = true;
    d.Celda_Terminada = false;
}

void tAnalizador::Cerrar_Documento() {
    if (m_docs.size() <= 1) return;
    Vaciar_Texto();
    if (!D().Pendiente && !D().Formateado) Aplicar_Formato_Bloque();
    if (D().Tabla) Aplicar_Fusiones(D().Tabla, D().Fusiones);
    m_docs.pop_back();
}

void tAnalizador::Insertar_Imagen() {
    tImagen img = m_imagen;
    m_imagen = tImagen();
    if (img.Tipo == tImagen::Ninguna) {
        qCDebug(lcRichText) << "picture in a format the reader does not show, skipped";
        return;
    }
    QByteArray datos = img.Binario;
    if (datos.isEmpty()) {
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
        quint32 paleta = usados ? usados : (bits <= 8 ? (1u << bits) : 0);
        if (paleta > 256) return;
        quint32 inicio = 14 + cabecera + paleta * 4 + (compresion == 3 && cabecera == 40 ? 12 : 0);
        QByteArray bmp("BM");
        const quint32 total = 14 + quint32(datos.size());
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
        recurso = datos;
    }
    Asegurar_Bloque();
    tDocumentoDestino& d = D();
    const QString nombre = QStringLiteral("rtf-imagen-%1.%2").arg(++m_num_imagen).arg(img.Tipo == tImagen::Jpeg ? "jpg" : "png");
    d.Doc->addResource(QTextDocument::ImageResource, QUrl(nombre), recurso);
    QTextImageFormat f;
    f.setName(nombre);
    double ancho = imagen.width(), alto = imagen.height();
    if (img.Ancho_Meta > 0) ancho = img.Ancho_Meta / Twips_Por_Pixel;
    if (img.Alto_Meta > 0) alto = img.Alto_Meta / Twips_Por_Pixel;
    ancho = ancho * qBound(1, img.Escala_X, 1000) / 100.0;
    alto = alto * qBound(1, img.Escala_Y, 1000) / 100.0;
    f.setWidth(qBound(1.0, ancho, 10000.0));
    f.setHeight(qBound(1.0, alto, 10000.0));
    d.Cursor.insertImage(f);
}

void tAnalizador::Simbolo(char s) {
    const tDestino dest = E().Destino;
    if (s == '*') {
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
bool tAnalizador::Palabra_Destino(const QByteArray& w, bool Asterisco) {
    tEstado& e = E();
    auto saltar = [&] { e.Destino = tDestino::Saltar; return true; };
    if (w == "fonttbl") { e.Destino = tDestino::Fuentes; return true; }
    if (w == "colortbl") { e.Destino = tDestino::Colores; m_colores.clear(); return true; }
    if (w == "listtable") { e.Destino = tDestino::Listas; return true; }
    if (w == "listoverridetable") { e.Destino = tDestino::Sobrescrituras; return true; }
    if (w == "pict") {
        if (e.Destino == tDestino::Imagen || e.Destino == tDestino::Saltar) return saltar();
        e.Destino = tDestino::Imagen;
        e.Cierre = tCierre::Imagen;
        m_imagen = tImagen();
        return true;
    }
    if (w == "shppict" || w == "shp" || w == "shpinst" || w == "sp" || w == "sv" || w == "object") {
        if (e.Destino != tDestino::Texto && e.Destino != tDestino::SoloImagenes) return saltar();
        e.Destino = tDestino::SoloImagenes;
        return true;
    }
    if (w == "result") {
        if (e.Destino == tDestino::SoloImagenes) e.Destino = tDestino::Texto;
        return true;
    }
    if (w == "field") {
        m_campos.append(QString());
        e.Cierre = tCierre::Campo;
        return true;
    }
    if (w == "fldinst") {
        e.Destino = m_campos.isEmpty() ? tDestino::Saltar : tDestino::Instruccion;
        return true;
    }
    if (w == "fldrslt") {
        if (!m_campos.isEmpty()) e.Car.Enlace = Destino_Hipervinculo(m_campos.last());
        return true;
    }
    const bool es_cabecera = w == "header" || w == "headerl" || w == "headerr" || w == "headerf";
    const bool es_pie = w == "footer" || w == "footerl" || w == "footerr" || w == "footerf";
    if (es_cabecera || es_pie) {
        QTextDocument*& destino = es_cabecera ? m_cabecera : m_pie;
        if (!destino || e.Destino != tDestino::Texto || m_docs.size() > 1) return saltar();
        tDocumentoDestino d;
        d.Doc = destino;
        d.Cursor = QTextCursor(destino);
        m_docs.push_back(d);
        destino = nullptr;  // only the first header (or footer) is taken
        e.Cierre = tCierre::Documento;
        e.Par = tParrafo();
        return true;
    }
    if (w == "bkmkstart") {
        if (e.Destino != tDestino::Texto) return saltar();
        e.Destino = tDestino::Marcador;
        e.Cierre = tCierre::Marcador;
        m_marcador.clear();
        return true;
    }
    if (w == "pn") {
        e.Destino = tDestino::NumeracionAntigua;
        e.Cierre = tCierre::NumeracionAntigua;
        m_pn_estilo = QTextListFormat::ListDecimal;
        m_pn_nivel = 0;
        return true;
    }
    static const QSet<QByteArray> ignoradas = {
        "stylesheet", "info", "footnote", "annotation", "comment", "xe", "tc", "txe", "rxe", "pntext", "listtext",
        "pntxta", "pntxtb", "nonshppict", "shprslt", "shptxt", "objdata", "objclass", "objname", "revtbl",
        "rsidtbl", "filetbl", "author", "operator", "title", "subject", "keywords", "doccomm", "company", "buptim",
        "creatim", "printim", "revtim", "atnid", "atnauthor", "atrfstart", "atrfend", "bkmkend",
        "fldtype", "datafield", "falt", "panose", "template", "listname", "levelnumbers", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "pgdsctbl", "generator", "userprops",
        "docvar", "background", "private", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "sn",
        "do", "blipuid", "picprop", "lfolevel", "mmathPr", "fchars", "lchars", "wgrffmtfilter", "pgptbl",
        "protusertbl", "nesttableprops", "nonesttables", "formfield", "ud"};
    if (ignoradas.contains(w)) return saltar();
    if (w == "upr") return true;  // its content is the ANSI alternative; \ud (skipped) the Unicode one
    if (Asterisco) return saltar();
    return false;
}

void tAnalizador::Palabra(const tTokenRtf& t) {
    const QByteArray& w = t.Nombre;
    const bool p = t.Tiene_Parametro;
    const int v = t.Parametro;
    const bool asterisco = m_asterisco;
    m_asterisco = false;
    if (w != "u" && w != "tab" && w != "emdash" && w != "endash" && w != "bullet" && w != "lquote" && w != "rquote" &&
        w != "ldblquote" && w != "rdblquote" && w != "emspace" && w != "enspace" && w != "qmspace")
        Vaciar_Texto();
    if (Palabra_Destino(w, asterisco)) return;
    tEstado& e = E();
    switch (e.Destino) {
        case tDestino::Fuentes:
            if (w == "f") {
                m_fuente_actual = v;
                m_fuentes[v];
            } else if (w == "fcharset") {
                m_fuentes[m_fuente_actual].Charset = v;
            } else if (w == "u") {
                Recibir_Texto(QString(QChar(char16_t(v < 0 ? v + 65536 : v))));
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
        case tDestino::Instruccion:
        case tDestino::Texto:
        case tDestino::SoloImagenes:
            Palabra_Texto(w, p, v);
            return;
        case tDestino::Saltar:
        case tDestino::Marcador: return;
    }
}

void tAnalizador::Palabra_Texto(const QByteArray& w, bool p, int v) {
    tEstado& e = E();
    tCaracter& c = e.Car;
    tParrafo& par = e.Par;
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
    // Table rows.
    if (w == "trowd") {
        m_celdas_x.clear();
        m_celdas_fondo.clear();
        m_celdas_fusion.clear();
        m_fondo_celda = 0;
        m_fusion_celda = 0;
        m_bordes = false;
        return;
    }
    if (w == "clmgf") { m_fusion_celda |= Fusion_Primera; return; }
    if (w == "clmrg") { m_fusion_celda |= Fusion_Sigue; return; }
    if (w == "clvmgf") { m_fusion_celda |= Fusion_V_Primera; return; }
    if (w == "clvmrg") { m_fusion_celda |= Fusion_V_Sigue; return; }
    if (w == "clcbpat") { m_fondo_celda = v; return; }
    if (w == "cellx") {
        if (m_celdas_x.size() < Columnas_Maximas) {
            m_celdas_x.append(v);
            m_celdas_fondo.append(m_fondo_celda);
            m_celdas_fusion.append(m_fusion_celda);
        }
        m_fondo_celda = 0;
        m_fusion_celda = 0;
        return;
    }
    if (w == "brdrs" || w == "brdrth" || w == "brdrdb" || w == "brdrsh" || w == "brdrdot" || w == "brdrdash") {
        m_bordes = true;
        return;
    }
    if (!texto) return;
    // Structure of the text.
    if (w == "par" || w == "nestcell" || w == "nestrow") { Terminar_Parrafo(false); return; }
    if (w == "cell") { Terminar_Parrafo(true); return; }
    if (w == "row") { Fin_Fila(); return; }
    if (w == "page") { Salto_Pagina(); return; }
}

}  // namespace

bool tLectorRtf::Leer(const QByteArray& Rtf, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie) {
    m_error.clear();
    for (QTextDocument* d : {Cuerpo, Cabecera, Pie})
        if (d) d->clear();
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
        tAnalizador a(m_limites, Cuerpo, Cabecera, Pie);
        ok = a.Ejecutar(Rtf, &m_error);
    }
    if (!ok) {
        qCDebug(lcRichText) << "RTF not read:" << m_error;
        for (QTextDocument* d : {Cuerpo, Cabecera, Pie})
            if (d) d->clear();
    }
    return ok;
}
