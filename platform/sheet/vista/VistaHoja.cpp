// The on-screen sheet of a workbook.
#include "platform/sheet/vista/VistaHoja.h"

#include "platform/sheet/Formula.h"
#include "platform/sheet/Libro.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {
// Draws the active sheet of a workbook in a scrolling view and turns mouse, keyboard and clipboard
// input into calls on the book. The cells stay in the book; the view keeps the pixel edges of rows
// and columns (m_y, m_x), the selection with its active cell and anchor, and the last copy.
// Painting, hit tests and scroll ranges read those edges, so Recalcular_Medidas must run after a
// change of sheet or shape. Selection changes go through Seleccionar, which commits an open edit
// first, and the book's signals bring the repaints.
constexpr int kAnchoCaracter = 7;  // pixels of one character of the default font

// Decimals of a format such as "0.00" or "#,##0.0%": the zeros after the point.
int Decimales(const QString& F) {
    const int p = F.indexOf(QLatin1Char('.'));
    if (p < 0) return 0;
    int n = 0;
    // The count stops at the first character that is no digit place: "#,##0.0%" gives 1, as the
    // percent sign ends it.
    for (int i = p + 1; i < F.size() && (F[i] == QLatin1Char('0') || F[i] == QLatin1Char('#')); ++i) ++n;
    return n;
}

// Rewrites the cell format as a Qt date pattern, character by character, and lets Qt print the
// date. Each branch leaves i on the last character it used, because the loop then steps on by one.
QString Fecha_Con_Formato(double Serie, const QString& Formato) {
    // Day 0 of the files' date system is 30 December 1899 (day 60 is the leap day 1900 did not have).
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // Whole days and the fraction go through one rounding to milliseconds, so a time stored
    // slightly low does not lose a second. 1.5 gives 129,600,000 ms, noon on 31 December 1899.
    const qint64 ms = qint64(std::llround(Serie * 86400000.0));
    const QDateTime t = base.addMSecs(ms);
    QString f;
    // Fields are recognised in the lower-case copy, but quoted and escaped text is taken from
    // Formato at the same positions, so it keeps its capitals.
    const QString src = Formato.toLower();
    bool hora = false;
    for (int i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        if (c == QLatin1Char('"')) {
            const int fin = src.indexOf(QLatin1Char('"'), i + 1);
            // Double quotes become the single quotes Qt uses for literal text. When the closing
            // quote is missing, the length -1 takes the rest of the format and the loop ends.
            f += QLatin1Char('\'') + Formato.mid(i + 1, fin < 0 ? -1 : fin - i - 1) + QLatin1Char('\'');
            i = fin < 0 ? src.size() : fin;
        } else if (c == QLatin1Char('[') ) {
            const int fin = src.indexOf(QLatin1Char(']'), i);
            // Bracketed parts, such as a colour or a locale mark, are skipped and leave nothing in
            // the text.
            i = fin < 0 ? src.size() : fin;
        } else if (c == QLatin1Char('h')) {
            hora = true;
            f += QLatin1Char('H');
        } else if (c == QLatin1Char('m')) {
            // "m" after an hour or before seconds is minutes, otherwise the month.
            int j = i;
            while (j < src.size() && src[j] == QLatin1Char('m')) ++j;
            const QString resto = src.mid(j).trimmed();
            // In "hh:mm" the hour has been seen, so the pattern is "HH:mm"; in "mm:ss" the colon
            // that follows decides. "dd/mm/yyyy" meets neither test and becomes "dd/MM/yyyy".
            const bool minutos = hora || resto.startsWith(QLatin1Char(':'));
            f += QString(j - i, minutos ? QLatin1Char('m') : QLatin1Char('M'));
            i = j - 1;
        } else if (c == QLatin1Char('y')) {
            f += QLatin1Char('y');
        } else if (c == QLatin1Char('d') || c == QLatin1Char('s')) {
            f += c;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < src.size()) f += QLatin1Char('\'') + Formato.mid(++i, 1) + QLatin1Char('\'');
        } else if (src.mid(i, 5) == QLatin1String("am/pm")) {
            f += QStringLiteral("AP");
            // The hour was written as H, Qt's 24-hour field, before the marker was reached.
            // Lowering it gives the 12-hour clock: "h:mm am/pm" ends as "h:mm AP".
            f.replace(QLatin1Char('H'), QLatin1Char('h'));
            i += 4;
        } else {
            // Qt would read some bare letters as fields of its own, so a letter that is no known
            // field goes in quotes.
            f += c.isLetter() ? QString(QLatin1Char('\'')) + c + QLatin1Char('\'') : QString(c);
        }
    }
    // The C locale keeps the month and day names in English whatever the user's system is set to.
    return QLocale::c().toString(t, f);
}
}  // namespace

// Picks the section for the number's sign, prints the digits with the section's decimals, and puts
// the section's leading and trailing literals round them. Values that are no numbers, and the
// General format, go straight to Texto_Valor.
QString Texto_Con_Formato(const tValor& Valor, const QString& Formato) {
    if (Valor.Tipo != tTipoValor::Numero || Formato.isEmpty() || Formato.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return Texto_Valor(Valor);
    // Only the first section (positive numbers) of a sectioned format is read.
    QString f = Formato.section(QLatin1Char(';'), Valor.Numero < 0 ? 1 : 0, Valor.Numero < 0 ? 1 : 0);
    // A format with a single section has nothing at index 1, so a negative number falls back to
    // the first section.
    if (f.isEmpty()) f = Formato.section(QLatin1Char(';'), 0, 0);
    if (Es_Formato_Fecha(f)) return Fecha_Con_Formato(Valor.Numero, f);
    if (f == QLatin1String("@")) return Texto_Valor(Valor);
    double n = Valor.Numero;
    const bool porcentaje = f.contains(QLatin1Char('%'));
    // The percent sign itself comes from the trailing literal: 0.256 with "0%" becomes 25.6, then
    // "26", and the tail adds "%".
    if (porcentaje) n *= 100;
    // A negative section brings its own sign. With "0.00;(0.00)", -3.5 is printed as "3.50"
    // between the section's brackets, which gives "(3.50)"; keeping the sign would show it twice.
    if (Formato.contains(QLatin1Char(';')) && Valor.Numero < 0) n = std::fabs(n);
    const int dec = Decimales(f);
    QString s = f.contains(QLatin1Char(',')) ? QLocale(QLocale::English).toString(n, 'f', dec)
                                            : QString::number(n, 'f', dec);
    // What stands before the first digit place and after the last one ("$", "(", " kg") is
    // written as it is, without its quotes and escapes.
    static const QRegularExpression digito(QStringLiteral("[0#?]"));
    const int primero = int(f.indexOf(digito)), ultimo = int(f.lastIndexOf(digito));
    // Without a digit place there is nowhere to put the number, so it is shown unformatted.
    if (primero < 0) return Texto_Valor(Valor);
    auto literal = [](QString t) {
        // "_x" pads by a character's width and "*x" fills: neither shows a character of its own.
        static const QRegularExpression relleno(QStringLiteral("[_*]."));
        t.remove(relleno).remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
        return t;
    };
    return literal(f.left(primero)) + s + literal(f.mid(ultimo + 1));
}

// The last block copied from this view. Texto is exactly what was put on the clipboard, and Pegar
// compares the two to learn whether the clipboard still holds this copy. Origen gives the distance
// formulas have to move; cell (i, j) of the block is Celdas[i * columns + j].
struct tVistaHoja::tCopia {
    tRango Origen;
    int Hoja = 0;
    QString Texto;
    QVector<tCelda> Celdas;  // row by row
};

tVistaHoja::tVistaHoja(QWidget* Padre) : QAbstractScrollArea(Padre) {
    setObjectName(QStringLiteral("VistaHoja"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(false);
    m_pestanas = new QTabBar(this);
    m_pestanas->setObjectName(QStringLiteral("PestanasHojas"));
    m_pestanas->setShape(QTabBar::RoundedSouth);
    m_pestanas->setDrawBase(false);
    m_pestanas->setExpanding(false);
    m_pestanas->setUsesScrollButtons(true);
    m_pestanas->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pestanas->installEventFilter(this);
    m_pestanas->setMinimumWidth(200);
    // The tabs share the scroll bar's strip, so they are as low as the bar; their names take a
    // font low enough for that height, or the letters would be cut at the tab's edges. The tab
    // bar then sizes each tab to its name in that same font, plus the padding.
    const int alto = horizontalScrollBar()->sizeHint().height();
    QFont letra = m_pestanas->font();
    // Shrinks the font by half points until the letters fit. The floor of 5 points ends the loop
    // even when the scroll bar is too thin for any font.
    while (QFontMetrics(letra).height() > alto - 3 && letra.pointSizeF() > 5.0)
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
    m_pestanas->setFont(letra);
    m_pestanas->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; padding: 0 10px; margin: 0; }").arg(alto - 2));
    m_pestanas->setFixedHeight(alto);
    addScrollBarWidget(m_pestanas, Qt::AlignLeft);
    connect(m_pestanas, &QTabBar::currentChanged, this, [this](int i) {
        // Actualizar_Pestanas changes the tabs itself, which also emits currentChanged. Without
        // the flag, rebuilding the tabs would switch the book's sheet and reset the selection.
        if (m_actualizandoPestanas || !m_libro || i < 0) return;
        // The edit has to be written before the active sheet changes, since Terminar_Edicion
        // stores the text in whichever sheet is active. The new sheet's edges must then be ready
        // before a cell is selected.
        Terminar_Edicion(true);
        m_libro->Poner_Hoja_Activa(i);
        Recalcular_Medidas();
        Seleccionar_Celda(0, 0);
        Q_EMIT Hoja_Activa_Cambiada(i);
    });
    connect(m_pestanas, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int i = m_pestanas->tabAt(p);
        // A right click first makes its tab current, so that the menu acts on the sheet under the
        // mouse.
        if (i >= 0) m_pestanas->setCurrentIndex(i);
        Q_EMIT Menu_Pestanas(m_pestanas->mapToGlobal(p));
    });
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("EditorCelda"));
    m_editor->setFrame(false);
    m_editor->hide();
    // The filter gives this view the editor's keys and loss of focus; eventFilter decides there
    // when an edit ends.
    m_editor->installEventFilter(this);
    // One entry more than there are rows: m_y[f] is the top of row f and m_y[f + 1] its bottom, so
    // the last row needs an end as well. m_x does the same for columns.
    m_y.fill(0, Max_Filas_Hoja + 1);
    m_x.fill(0, Max_Columnas_Hoja + 1);
    Recalcular_Medidas();
}

tVistaHoja::~tVistaHoja() = default;

void tVistaHoja::Poner_Libro(tLibro* Libro) {
    // Cuts the links from the old book to this view; otherwise its later changes would still
    // rebuild the tabs and edges here.
    if (m_libro) disconnect(m_libro, nullptr, this, nullptr);
    m_libro = Libro;
    if (m_libro) {
        connect(m_libro, &tLibro::Celdas_Cambiadas, this, [this] { viewport()->update(); });
        connect(m_libro, &tLibro::Forma_Cambiada, this, [this] {
            Recalcular_Medidas();
            viewport()->update();
        });
        connect(m_libro, &tLibro::Hojas_Cambiadas, this, [this] {
            Actualizar_Pestanas();
            Recalcular_Medidas();
            viewport()->update();
        });
    }
    Actualizar_Pestanas();
    Recalcular_Medidas();
    Seleccionar_Celda(0, 0);
}

// The clamp covers an active index that is out of step with the number of sheets. It relies on a
// book having at least one sheet.
int tVistaHoja::Hoja() const { return m_libro ? std::clamp(m_libro->Hoja_Activa(), 0, m_libro->Hojas() - 1) : 0; }

void tVistaHoja::Actualizar_Pestanas() {
    // Tabs are reused rather than rebuilt: surplus ones go from the end, the others get their
    // names again, and missing ones are added. The flag covers all of it, including
    // setCurrentIndex.
    m_actualizandoPestanas = true;
    const int n = m_libro ? m_libro->Hojas() : 0;
    while (m_pestanas->count() > n) m_pestanas->removeTab(m_pestanas->count() - 1);
    for (int i = 0; i < n; ++i) {
        if (i < m_pestanas->count())
            m_pestanas->setTabText(i, m_libro->Nombre_Hoja(i));
        else
            m_pestanas->addTab(m_libro->Nombre_Hoja(i));
    }
    if (m_libro) m_pestanas->setCurrentIndex(Hoja());
    m_actualizandoPestanas = false;
}

bool tVistaHoja::Pestanas_Visibles() const { return !m_pestanas->isHidden(); }
void tVistaHoja::Mostrar_Pestanas(bool Si) { m_pestanas->setVisible(Si); }

void tVistaHoja::Poner_Pintado_Buffer(bool Si) {
    m_buffer = Si;
    // Qt paints through a back buffer anyway; without it the viewport paints on screen directly.
    viewport()->setAttribute(Qt::WA_PaintOnScreen, false);
    viewport()->update();
}

int tVistaHoja::Ancho_Px(int c) const {
    if (!m_libro || m_libro->Columna_Oculta(Hoja(), c)) return 0;
    // Widths are stored in 256ths of a character: 2048 is 8 characters, 8 * 7 + 5 = 61 pixels. The
    // 5 added pixels also keep a visible column of width 0 from looking hidden, as hidden columns
    // are the ones with 0 pixels.
    return int(std::lround(m_libro->Ancho_Columna(Hoja(), c) / 256.0 * kAnchoCaracter)) + 5;
}

int tVistaHoja::Alto_Px(int f) const {
    if (!m_libro || m_libro->Fila_Oculta(Hoja(), f)) return 0;
    // Heights take 15 units to the pixel: 255 gives 17. The minimum of 1 keeps a very low row
    // apart from a hidden one, which has height 0.
    return std::max(1, int(std::lround(m_libro->Alto_Fila(Hoja(), f) / 15.0)));
}

void tVistaHoja::Recalcular_Medidas() {
    // Rows mostly share the default height: only the rows the sheet sizes or hides are asked.
    if (m_libro) {
        const int h = Hoja();
        const tFormaHoja& forma = m_libro->Hoja(h).Forma;
        const int defecto = std::max(1, int(std::lround(forma.Alto_Defecto / 15.0)));
        // The iterator moves forward along with f, so 65,536 rows need one pass and no look-ups.
        // This depends on Filas being sorted by row number.
        auto it = forma.Filas.begin();
        int y = 0;
        for (int f = 0; f < Max_Filas_Hoja; ++f) {
            // The edges are running sums. With a default height of 17 and row 1 hidden, they start
            // 0, 17, 17, 34: two equal edges mark a hidden row throughout this class.
            m_y[f] = y;
            while (it != forma.Filas.end() && it->first < f) ++it;
            y += (it != forma.Filas.end() && it->first == f) ? Alto_Px(f) : defecto;
        }
        m_y[Max_Filas_Hoja] = y;
        int x = 0;
        for (int c = 0; c < Max_Columnas_Hoja; ++c) {
            m_x[c] = x;
            x += Ancho_Px(c);
        }
        m_x[Max_Columnas_Hoja] = x;
    }
    Actualizar_Barras();
}

int tVistaHoja::Alto_Cabecera() const {
    return m_libro && m_libro->Hoja(Hoja()).Forma.Mostrar_Cabeceras ? 20 : 0;
}

int tVistaHoja::Ancho_Cabecera() const {
    if (!m_libro || !m_libro->Hoja(Hoja()).Forma.Mostrar_Cabeceras) return 0;
    // The sample text has one digit more than the largest row number, 65536, which leaves some air
    // round the numbers.
    return QFontMetrics(Fuente_Cabeceras()).horizontalAdvance(QStringLiteral("655360")) + 6;
}

QFont tVistaHoja::Fuente_Cabeceras() const {
    if (m_hayFuenteCabeceras) return m_fuenteCabeceras;
    QFont f = font();
    f.setPointSize(8);
    return f;
}

void tVistaHoja::Poner_Fuente_Cabeceras(const QFont& Fuente) {
    m_fuenteCabeceras = Fuente;
    m_hayFuenteCabeceras = true;
    viewport()->update();
}

void tVistaHoja::Actualizar_Barras() {
    const QSize v = viewport()->size();
    // The range ends where the last row touches the bottom of the view. With all rows 17 pixels
    // high the sheet has 1,114,112 pixels; a view of 620 with a header of 20 gives an end of
    // 1,113,512. A sheet smaller than the view gives 0.
    verticalScrollBar()->setRange(0, std::max(0, m_y[Max_Filas_Hoja] - (v.height() - Alto_Cabecera())));
    verticalScrollBar()->setPageStep(std::max(1, v.height() - Alto_Cabecera()));
    verticalScrollBar()->setSingleStep(17);
    horizontalScrollBar()->setRange(0, std::max(0, m_x[Max_Columnas_Hoja] - (v.width() - Ancho_Cabecera())));
    horizontalScrollBar()->setPageStep(std::max(1, v.width() - Ancho_Cabecera()));
    horizontalScrollBar()->setSingleStep(20);
}

void tVistaHoja::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    Actualizar_Barras();
}

// The headers share the viewport with the cells but must not scroll along both axes with them, so
// everything is painted again instead of shifting the pixels already there. The editor is a child
// widget and has to be moved by hand.
void tVistaHoja::scrollContentsBy(int, int) {
    if (Editando()) m_editor->setGeometry(Rect_Celda(m_fila, m_columna));
    viewport()->update();
}

int tVistaHoja::Fila_En_Y(int Y) const {
    // Finds the first row that starts after Y; the one before it holds Y. With edges 0, 17, 34 and
    // Y = 20 that is row 1. With a hidden row, as in 0, 17, 17, 34, Y = 17 gives row 2, the
    // visible one. The final edge is left out, so a Y past the end gives the last row.
    const auto it = std::upper_bound(m_y.begin(), m_y.end() - 1, Y);
    int f = int(it - m_y.begin()) - 1;
    f = std::clamp(f, 0, Max_Filas_Hoja - 1);
    while (f < Max_Filas_Hoja - 1 && m_y[f + 1] == m_y[f]) ++f;  // a hidden row owns no pixel
    return f;
}

// The same search as Fila_En_Y, over the column edges; X counts from the sheet's left edge, not
// from the view's.
int tVistaHoja::Columna_En_X(int X) const {
    const auto it = std::upper_bound(m_x.begin(), m_x.end() - 1, X);
    int c = int(it - m_x.begin()) - 1;
    c = std::clamp(c, 0, Max_Columnas_Hoja - 1);
    while (c < Max_Columnas_Hoja - 1 && m_x[c + 1] == m_x[c]) ++c;
    return c;
}

// Turns sheet pixels into viewport pixels by adding the header and taking off the scroll position.
// The result may lie outside the view, and a hidden row or column gives a rectangle without height
// or width.
QRect tVistaHoja::Rect_Celda(int f, int c) const {
    const int x = Ancho_Cabecera() + m_x[c] - horizontalScrollBar()->value();
    const int y = Alto_Cabecera() + m_y[f] - verticalScrollBar()->value();
    return QRect(x, y, m_x[c + 1] - m_x[c], m_y[f + 1] - m_y[f]);
}

bool tVistaHoja::Celda_En(const QPoint& p, int* f, int* c) const {
    // A point on the headers belongs to no cell, and f and c are then left unset.
    if (p.x() < Ancho_Cabecera() || p.y() < Alto_Cabecera()) return false;
    *f = Fila_En_Y(p.y() - Alto_Cabecera() + verticalScrollBar()->value());
    *c = Columna_En_X(p.x() - Ancho_Cabecera() + horizontalScrollBar()->value());
    return true;
}

// The result points into the book's own list of merges, so use it at once and do not keep it
// across a change to the book. Null means that the cell stands alone.
const tRango* tVistaHoja::Combinacion(int f, int c) const {
    if (!m_libro) return nullptr;
    for (const tRango& r : m_libro->Hoja(Hoja()).Forma.Combinadas)
        if (r.Contiene(f, c)) return &r;
    return nullptr;
}

void tVistaHoja::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect vista = viewport()->rect();
    p.fillRect(vista, palette().base());
    if (!m_libro) return;
    const int h = Hoja();
    const tFormaHoja& forma = m_libro->Hoja(h).Forma;
    const int cabX = Ancho_Cabecera(), cabY = Alto_Cabecera();
    const int ox = horizontalScrollBar()->value(), oy = verticalScrollBar()->value();
    const int f1 = Fila_En_Y(oy), f2 = Fila_En_Y(oy + vista.height());
    const int c1 = Columna_En_X(ox), c2 = Columna_En_X(ox + vista.width());

    p.save();
    // Partly scrolled cells reach in under the headers; the clip keeps them out of that strip
    // until the headers are painted at the end.
    p.setClipRect(QRect(cabX, cabY, vista.width() - cabX, vista.height() - cabY));
    // Grid lines first: cells with a fill or a merge paint over them.
    if (forma.Mostrar_Rejilla) {
        p.setPen(QColor(0xD0, 0xD7, 0xE5));
        for (int c = c1; c <= c2 + 1 && c <= Max_Columnas_Hoja; ++c) {
            // A hidden column would draw its line a second time on the same pixel.
            if (c > 0 && c < Max_Columnas_Hoja && m_x[c] == m_x[c - 1]) continue;
            const int x = cabX + m_x[c] - ox - 1;
            p.drawLine(x, cabY, x, vista.height());
        }
        for (int f = f1; f <= f2 + 1 && f <= Max_Filas_Hoja; ++f) {
            const int y = cabY + m_y[f] - oy - 1;
            p.drawLine(cabX, y, vista.width(), y);
        }
    }
    for (int f = f1; f <= f2; ++f) {
        if (m_y[f + 1] == m_y[f]) continue;
        for (int c = c1; c <= c2; ++c) {
            // Cells inside a merge are left to the next loop, which paints the merge once as one
            // rectangle.
            if (m_x[c + 1] == m_x[c] || Combinacion(f, c)) continue;
            Pintar_Celda(p, Rect_Celda(f, c), f, c, false);
        }
    }
    for (const tRango& r : forma.Combinadas) {
        // The test is on the whole merge, so one whose top left cell has scrolled out of view is
        // still painted as long as a part of it shows.
        if (r.Fila2 < f1 || r.Fila1 > f2 || r.Columna2 < c1 || r.Columna1 > c2) continue;
        const QRect a = Rect_Celda(r.Fila1, r.Columna1), b = Rect_Celda(r.Fila2, r.Columna2);
        Pintar_Celda(p, QRect(a.topLeft(), b.bottomRight()), r.Fila1, r.Columna1, true);
    }
    // Edges wait until all fills are done: a thick or double edge reaches into the neighbouring
    // cell, whose fill would cover it.
    for (int f = f1; f <= f2; ++f)
        for (int c = c1; c <= c2; ++c)
            if (m_y[f + 1] != m_y[f] && m_x[c + 1] != m_x[c]) Pintar_Bordes(p, Rect_Celda(f, c), f, c);

    // The selection: a tint over the range, a frame round it and round the active cell.
    const QRect s(Rect_Celda(m_seleccion.Fila1, m_seleccion.Columna1).topLeft(),
                  Rect_Celda(m_seleccion.Fila2, m_seleccion.Columna2).bottomRight());
    // The low alpha lets the cells show through the tint. A single cell gets no tint, just its
    // frame.
    if (!m_seleccion.Es_Celda()) p.fillRect(s, QColor(0x33, 0x66, 0xCC, 40));
    QRect activa = Rect_Celda(m_fila, m_columna);
    if (const tRango* m = Combinacion(m_fila, m_columna))
        activa = QRect(Rect_Celda(m->Fila1, m->Columna1).topLeft(), Rect_Celda(m->Fila2, m->Columna2).bottomRight());
    p.setPen(QPen(QColor(0x21, 0x4A, 0x9C), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(s.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(activa.adjusted(0, 0, -1, -1));
    p.restore();
    // Must follow restore, as the clip set above would cut the headers away.
    Pintar_Cabeceras(p, f1, f2, c1, c2);
}

void tVistaHoja::Pintar_Cabeceras(QPainter& p, int f1, int f2, int c1, int c2) {
    const int cabX = Ancho_Cabecera(), cabY = Alto_Cabecera();
    // Both sizes are 0 when the sheet hides its headers.
    if (!cabX || !cabY) return;
    const QRect vista = viewport()->rect();
    const QColor fondo = m_xp ? QColor(0xF3, 0xF3, 0xF3) : palette().color(QPalette::Button);
    const QColor marcada = m_xp ? QColor(0xFF, 0xD5, 0x8C) : palette().color(QPalette::Midlight);
    const QColor linea = m_xp ? QColor(0xA0, 0xA0, 0xA0) : palette().color(QPalette::Dark);
    p.setFont(Fuente_Cabeceras());
    p.fillRect(QRect(0, 0, vista.width(), cabY), fondo);
    p.fillRect(QRect(0, 0, cabX, vista.height()), fondo);
    p.save();
    // A column that is partly scrolled off starts left of cabX; the clip keeps its header out of
    // the corner box. The row headers get the same treatment below.
    p.setClipRect(QRect(cabX, 0, vista.width() - cabX, cabY));
    for (int c = c1; c <= c2; ++c) {
        if (m_x[c + 1] == m_x[c]) continue;
        // Only the horizontal extent is used here, so any row would do; the vertical place of a
        // column header is fixed.
        const QRect r = Rect_Celda(0, c);
        const QRect cab(r.x(), 0, r.width(), cabY);
        if (c >= m_seleccion.Columna1 && c <= m_seleccion.Columna2) p.fillRect(cab, marcada);
        p.setPen(linea);
        p.drawLine(cab.right(), 0, cab.right(), cabY - 1);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(cab, Qt::AlignCenter, m_r1c1 ? QString::number(c + 1) : Nombre_Columna(c));
    }
    p.restore();
    p.save();
    p.setClipRect(QRect(0, cabY, cabX, vista.height() - cabY));
    for (int f = f1; f <= f2; ++f) {
        if (m_y[f + 1] == m_y[f]) continue;
        const QRect r = Rect_Celda(f, 0);
        const QRect cab(0, r.y(), cabX, r.height());
        if (f >= m_seleccion.Fila1 && f <= m_seleccion.Fila2) p.fillRect(cab, marcada);
        p.setPen(linea);
        p.drawLine(0, cab.bottom(), cabX - 1, cab.bottom());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(cab, Qt::AlignCenter, QString::number(f + 1));
    }
    p.restore();
    p.setPen(linea);
    p.drawLine(0, cabY - 1, vista.width(), cabY - 1);
    p.drawLine(cabX - 1, 0, cabX - 1, vista.height());
}

void tVistaHoja::Pintar_Celda(QPainter& p, const QRect& R, int f, int c, bool Combinada) {
    const int h = Hoja();
    const tCelda* celda = m_libro->Celda(h, f, c);
    // A merge without a stored cell still has to be painted, to cover the grid lines that run
    // through it. A lone cell without content or style has nothing to draw.
    if (!celda && !Combinada) return;
    const tEstiloCelda& e = m_libro->Estilos().Estilo(celda ? celda->Estilo : 0);
    // Leaves the last pixel column and row free, which is where the grid lines run.
    const QRect interior = R.adjusted(0, 0, -1, -1);
    // Entries below 8, such as the 0 that stands for no fill, paint nothing here.
    if (e.Color_Fondo >= Primer_Color_Paleta)
        p.fillRect(interior, QColor(QRgb(m_libro->Paleta().Color(e.Color_Fondo))));
    else if (Combinada)
        p.fillRect(interior, palette().base());
    if (!celda) return;
    QString texto;
    const bool formulas = m_libro->Hoja(h).Forma.Mostrar_Formulas;
    if (formulas && celda->Es_Formula())
        texto = m_libro->Texto_Formula_Celda(h, f, c, m_r1c1);
    else
        texto = Texto_Con_Formato(celda->Valor, e.Formato);
    if (texto.isEmpty()) return;
    QFont fuente(e.Fuente);
    // Sizes are in twentieths of a point, so 200 is 10 points. The lower limit keeps the size
    // above zero, as Qt requires.
    fuente.setPointSizeF(std::max(1, e.Tamano) / 20.0);
    fuente.setBold(e.Estilo_Fuente & Fuente_Negrita);
    fuente.setItalic(e.Estilo_Fuente & Fuente_Cursiva);
    fuente.setUnderline(e.Estilo_Fuente & Fuente_Subrayada);
    fuente.setStrikeOut(e.Estilo_Fuente & Fuente_Tachada);
    p.setFont(fuente);
    // The automatic colour, 0x7FFF, lies outside the palette and is drawn in black.
    p.setPen(e.Color >= Primer_Color_Paleta && e.Color < Primer_Color_Paleta + Colores_Paleta
                 ? QColor(QRgb(m_libro->Paleta().Color(e.Color)))
                 : QColor(Qt::black));
    Qt::Alignment a;
    switch (e.Horizontal) {
        case tAlineacionH::Izquierda: case tAlineacionH::Relleno: case tAlineacionH::Justificada: a = Qt::AlignLeft; break;
        case tAlineacionH::Centro: case tAlineacionH::Centro_Seleccion: a = Qt::AlignHCenter; break;
        case tAlineacionH::Derecha: a = Qt::AlignRight; break;
        default:
            // General: numbers to the right, Booleans and errors centred, texts to the left.
            a = celda->Valor.Tipo == tTipoValor::Numero && !(formulas && celda->Es_Formula())
                    ? Qt::AlignRight
                    : (celda->Valor.Tipo == tTipoValor::Booleano || celda->Valor.Tipo == tTipoValor::Error)
                          ? Qt::AlignHCenter
                          : Qt::AlignLeft;
    }
    switch (e.Vertical) {
        case tAlineacionV::Arriba: a |= Qt::AlignTop; break;
        case tAlineacionV::Centro: case tAlineacionV::Justificada: a |= Qt::AlignVCenter; break;
        default: a |= Qt::AlignBottom;
    }
    p.save();
    // Intersecting keeps the clip set by paintEvent in force; replacing it would let the text of a
    // partly scrolled cell run over the headers.
    p.setClipRect(interior, Qt::IntersectClip);
    p.drawText(interior.adjusted(2, 1, -2, -1), int(a) | (e.Ajustar_Texto ? int(Qt::TextWordWrap) : 0), texto);
    p.restore();
}

void tVistaHoja::Pintar_Bordes(QPainter& p, const QRect& R, int f, int c) {
    const tCelda* celda = m_libro->Celda(Hoja(), f, c);
    // Style 0 is taken as having no edges, which spares the style look-up for plain cells.
    if (!celda || celda->Estilo == 0) return;
    const tEstiloCelda& e = m_libro->Estilos().Estilo(celda->Estilo);
    // The order left, top, right, bottom is that of Bordes. The left and top lines sit one pixel
    // outside R, on the right and bottom lines of the neighbours, so a shared edge is one line
    // whichever cell sets it.
    const QLine lados[4] = {QLine(R.left() - 1, R.top() - 1, R.left() - 1, R.bottom()),
                            QLine(R.left() - 1, R.top() - 1, R.right(), R.top() - 1),
                            QLine(R.right(), R.top() - 1, R.right(), R.bottom()),
                            QLine(R.left() - 1, R.bottom(), R.right(), R.bottom())};
    for (int l = 0; l < 4; ++l) {
        const uint8_t b = e.Bordes[l];
        if (b == Borde_Ninguno) continue;
        const QLine& linea = lados[l];
        if (b == Borde_Doble) {
            p.setPen(QPen(Qt::black, 1));
            // Even sides (left, right) are vertical lines and move sideways, odd ones move up and
            // down. The two strokes end up one pixel either side of the edge, with a gap between
            // them.
            const QPoint d = (l % 2 == 0) ? QPoint(1, 0) : QPoint(0, 1);
            p.drawLine(linea.translated(-d));
            p.drawLine(linea.translated(d));
            continue;
        }
        QPen pen(Qt::black, b == Borde_Grueso ? 2 : 1);
        if (b == 3 || b == 8) pen.setStyle(Qt::DashLine);
        if (b == 4 || b == 7) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawLine(linea);
    }
}

// The single place where selection, active cell and anchor are set together. It brings the range
// into the sheet, widens it over merges, ends an open edit and tells listeners.
void tVistaHoja::Seleccionar(const tRango& Rango, int Fila, int Columna) {
    tRango r = Rango;
    r.Fila1 = std::clamp(r.Fila1, 0, Max_Filas_Hoja - 1);
    // The first corner is the lower limit of the second, so a range given upside down shrinks to
    // one row: 5 to 2 becomes 5 to 5. Callers that want both directions sort the corners first.
    r.Fila2 = std::clamp(r.Fila2, r.Fila1, Max_Filas_Hoja - 1);
    r.Columna1 = std::clamp(r.Columna1, 0, Max_Columnas_Hoja - 1);
    r.Columna2 = std::clamp(r.Columna2, r.Columna1, Max_Columnas_Hoja - 1);
    // A range that cuts a merge grows to hold all of it.
    if (m_libro)
        for (bool crecio = true; crecio;) {
            // Growing over one merge can cut into another, so the list is gone through again until
            // a whole pass changes nothing. It ends because the range can only grow, up to the
            // merges' outer edges.
            crecio = false;
            for (const tRango& m : m_libro->Hoja(Hoja()).Forma.Combinadas)
                if (m.Se_Solapa(r) && !(r.Contiene(m.Fila1, m.Columna1) && r.Contiene(m.Fila2, m.Columna2))) {
                    r = {std::min(r.Fila1, m.Fila1), std::min(r.Columna1, m.Columna1), std::max(r.Fila2, m.Fila2),
                         std::max(r.Columna2, m.Columna2)};
                    crecio = true;
                }
        }
    // Must come before m_fila and m_columna change, since the typed text is written to the cell
    // they name.
    Terminar_Edicion(true);
    m_seleccion = r;
    m_fila = std::clamp(Fila, r.Fila1, r.Fila2);
    m_columna = std::clamp(Columna, r.Columna1, r.Columna2);
    // The anchor follows the active cell here. Callers that extend a selection save the anchor
    // before the call and put it back afterwards.
    m_anclaFila = m_fila;
    m_anclaColumna = m_columna;
    viewport()->update();
    Q_EMIT Seleccion_Cambiada();
}

bool tVistaHoja::Mover_Celda_Activa(int df, int dc) {
    int f = m_fila + df, c = m_columna + dc;
    // Leaving a merge downwards or to the right starts from its far side: from a merge over rows 2
    // to 4, one step down lands on row 5 and not on row 3, which is still inside.
    if (const tRango* m = Combinacion(m_fila, m_columna)) {
        if (df > 0) f = m->Fila2 + df;
        if (dc > 0) c = m->Columna2 + dc;
    }
    // Hidden rows and columns are stepped over.
    while (df && f >= 0 && f < Max_Filas_Hoja && m_y[f + 1] == m_y[f]) f += df > 0 ? 1 : -1;
    while (dc && c >= 0 && c < Max_Columnas_Hoja && m_x[c + 1] == m_x[c]) c += dc > 0 ? 1 : -1;
    // Past the sheet's edge, or with just hidden rows or columns left that way, the selection
    // stays where it was.
    if (f < 0 || f >= Max_Filas_Hoja || c < 0 || c >= Max_Columnas_Hoja) return false;
    Seleccionar_Celda(f, c);
    Asegurar_Visible(f, c);
    return true;
}

void tVistaHoja::Extender_Seleccion(int f, int c) {
    // Seleccionar resets the anchor to the active cell, so it is kept here and restored. It can
    // then be crossed: with the anchor on row 5, moving to row 2 selects 2 to 5, and moving on to
    // row 8 selects 5 to 8.
    const int af = m_anclaFila, ac = m_anclaColumna;
    Seleccionar({std::min(af, f), std::min(ac, c), std::max(af, f), std::max(ac, c)}, af, ac);
    m_anclaFila = af;
    m_anclaColumna = ac;
}

void tVistaHoja::Asegurar_Visible(int f, int c) {
    const int alto = viewport()->height() - Alto_Cabecera(), ancho = viewport()->width() - Ancho_Cabecera();
    QScrollBar* v = verticalScrollBar();
    QScrollBar* hz = horizontalScrollBar();
    // Scrolls by the least that shows the cell. A row ending at pixel 700 in a view of 600 sets
    // the scroll position to 100; a row already in full view moves nothing.
    if (m_y[f] < v->value()) v->setValue(m_y[f]);
    else if (m_y[f + 1] > v->value() + alto) v->setValue(m_y[f + 1] - alto);
    if (m_x[c] < hz->value()) hz->setValue(m_x[c]);
    else if (m_x[c + 1] > hz->value() + ancho) hz->setValue(m_x[c + 1] - ancho);
}

void tVistaHoja::mousePressEvent(QMouseEvent* e) {
    setFocus();
    if (!m_libro) return;
    const QPoint p = e->position().toPoint();
    const int cabX = Ancho_Cabecera(), cabY = Alto_Cabecera();
    // A click on a header gives a negative distance on one axis; the limit of 0 turns it into the
    // first row or column in view.
    const int f = Fila_En_Y(std::max(0, p.y() - cabY) + verticalScrollBar()->value());
    const int c = Columna_En_X(std::max(0, p.x() - cabX) + horizontalScrollBar()->value());
    const bool extender = e->modifiers() & Qt::ShiftModifier;
    if (e->button() == Qt::RightButton) {
        // A right click inside the selection keeps it, for the pop-up menu to act on.
        if (p.x() >= cabX && p.y() >= cabY && !m_seleccion.Contiene(f, c)) Seleccionar_Celda(f, c);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (p.x() < cabX && p.y() < cabY) {
        Seleccionar({0, 0, Max_Filas_Hoja - 1, Max_Columnas_Hoja - 1}, 0, 0);
    } else if (p.y() < cabY) {
        m_arrastre = tArrastre::Columnas;
        // With Shift the selection runs from the anchor column to the clicked one, otherwise the
        // clicked column is the start.
        const int desde = extender ? m_anclaColumna : c;
        // The active cell goes to the first row in view rather than to row 0, which may be
        // scrolled far away.
        Seleccionar({0, std::min(desde, c), Max_Filas_Hoja - 1, std::max(desde, c)}, verticalScrollBar()->value() ? Fila_En_Y(verticalScrollBar()->value()) : 0, desde);
        m_anclaColumna = desde;
    } else if (p.x() < cabX) {
        m_arrastre = tArrastre::Filas;
        const int desde = extender ? m_anclaFila : f;
        Seleccionar({std::min(desde, f), 0, std::max(desde, f), Max_Columnas_Hoja - 1}, desde, 0);
        m_anclaFila = desde;
    } else {
        // The kind of drag is fixed at the press, so a drag that began on cells goes on selecting
        // cells when the mouse strays over a header.
        m_arrastre = tArrastre::Celdas;
        if (extender)
            Extender_Seleccion(f, c);
        else
            Seleccionar_Celda(f, c);
    }
}

void tVistaHoja::mouseMoveEvent(QMouseEvent* e) {
    if (m_arrastre == tArrastre::Nada || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint p = e->position().toPoint();
    const int f = Fila_En_Y(std::max(0, p.y() - Alto_Cabecera()) + verticalScrollBar()->value());
    const int c = Columna_En_X(std::max(0, p.x() - Ancho_Cabecera()) + horizontalScrollBar()->value());
    // Each call below moves the anchor, so it is saved first and put back at the end; the next
    // mouse move then measures from the cell where the drag began.
    const int af = m_anclaFila, ac = m_anclaColumna;
    if (m_arrastre == tArrastre::Celdas) {
        Extender_Seleccion(f, c);
    } else if (m_arrastre == tArrastre::Filas) {
        Seleccionar({std::min(af, f), 0, std::max(af, f), Max_Columnas_Hoja - 1}, af, 0);
    } else {
        Seleccionar({0, std::min(ac, c), Max_Filas_Hoja - 1, std::max(ac, c)}, m_fila, ac);
    }
    m_anclaFila = af;
    m_anclaColumna = ac;
}

void tVistaHoja::mouseReleaseEvent(QMouseEvent*) { m_arrastre = tArrastre::Nada; }

void tVistaHoja::mouseDoubleClickEvent(QMouseEvent* e) {
    int f, c;
    // f and c go unused: the call just tells whether the point is on a cell. The first press of
    // the double click has already selected it.
    if (Celda_En(e->position().toPoint(), &f, &c)) Editar_Celda();
}

void tVistaHoja::contextMenuEvent(QContextMenuEvent* e) { Q_EMIT Menu_Celdas(e->globalPos()); }

void tVistaHoja::keyPressEvent(QKeyEvent* e) {
    if (!m_libro) return;
    const bool extender = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    auto mover = [&](int df, int dc) {
        if (!extender) {
            Mover_Celda_Activa(df, dc);
            return;
        }
        // Shift moves the far corner of the selection, the active cell stays.
        int f = m_seleccion.Fila1 == m_anclaFila ? m_seleccion.Fila2 : m_seleccion.Fila1;
        // The corner to move is the one opposite the anchor. With the anchor on row 5 and rows 2
        // to 5 selected, Fila1 is not the anchor, so row 2 moves.
        int c = m_seleccion.Columna1 == m_anclaColumna ? m_seleccion.Columna2 : m_seleccion.Columna1;
        f = std::clamp(f + df, 0, Max_Filas_Hoja - 1);
        c = std::clamp(c + dc, 0, Max_Columnas_Hoja - 1);
        Extender_Seleccion(f, c);
        Asegurar_Visible(f, c);
    };
    // Counts a page in rows of 17 pixels, whatever the real heights are, and moves by at least one
    // row in a very low window.
    const int pagina = std::max(1, (viewport()->height() - Alto_Cabecera()) / 17);
    switch (e->key()) {
        case Qt::Key_Up: mover(-1, 0); return;
        case Qt::Key_Down: mover(1, 0); return;
        case Qt::Key_Left: mover(0, -1); return;
        case Qt::Key_Right: mover(0, 1); return;
        // The step is cut to the rows that are left, because Mover_Celda_Activa refuses a move
        // past the edge instead of shortening it. From row 3 with a page of 30 it moves 3 up, to
        // row 0.
        case Qt::Key_PageUp: mover(-std::min(pagina, m_fila), 0); return;
        case Qt::Key_PageDown: mover(std::min(pagina, Max_Filas_Hoja - 1 - m_fila), 0); return;
        case Qt::Key_Home:
            if (ctrl) Seleccionar_Celda(0, 0), Asegurar_Visible(0, 0);
            else mover(0, -m_columna);
            return;
        case Qt::Key_Tab: Mover_Celda_Activa(0, 1); return;
        case Qt::Key_Backtab: Mover_Celda_Activa(0, -1); return;
        case Qt::Key_Return: case Qt::Key_Enter: Mover_Celda_Activa(extender ? -1 : 1, 0); return;
        case Qt::Key_F2: Editar_Celda(); return;
        case Qt::Key_Delete:
            if (!extender) m_libro->Borrar_Celdas(Hoja(), m_seleccion);
            else QAbstractScrollArea::keyPressEvent(e);
            return;
        default: break;
    }
    if (e->matches(QKeySequence::Copy)) return Copiar();
    if (e->matches(QKeySequence::Cut)) return Cortar();
    if (e->matches(QKeySequence::Paste)) { Pegar(); return; }
    if (e->matches(QKeySequence::SelectAll)) {
        Seleccionar({0, 0, Max_Filas_Hoja - 1, Max_Columnas_Hoja - 1}, m_fila, m_columna);
        return;
    }
    const QString t = e->text();
    // Alt and Ctrl keys belong to the menus; only plain typing starts the cell editor.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !t.isEmpty() &&
        t[0].isPrint()) {
        // The typed character becomes the editor's whole text and so replaces the old content,
        // whereas F2 opens the editor on what the cell holds.
        Editar_Celda(t);
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void tVistaHoja::Editar_Celda(const QString& Texto_Inicial) {
    // The book and the sheet can each be read-only, and either one keeps the editor closed.
    if (!m_libro || m_libro->Solo_Lectura() || m_libro->Hoja(Hoja()).Solo_Lectura) return;
    QRect r = Rect_Celda(m_fila, m_columna);
    if (const tRango* m = Combinacion(m_fila, m_columna))
        r = QRect(Rect_Celda(m->Fila1, m->Columna1).topLeft(), Rect_Celda(m->Fila2, m->Columna2).bottomRight());
    m_editor->setGeometry(r.adjusted(0, 0, -1, -1));
    // A null string asks for the cell's present text in its editing form, with formulas as
    // formulas; an empty but non-null string opens an empty editor.
    m_editor->setText(Texto_Inicial.isNull() ? m_libro->Texto_Edicion(Hoja(), m_fila, m_columna, m_r1c1) : Texto_Inicial);
    m_editor->show();
    m_editor->setFocus();
    m_editor->end(false);
}

// The editor's visibility is the editing state itself; no separate flag has to be kept in step.
bool tVistaHoja::Editando() const { return m_editor->isVisible(); }

void tVistaHoja::Terminar_Edicion(bool Aceptar) {
    if (!Editando()) return;
    const QString texto = m_editor->text();
    // Hiding comes before setFocus and before the write. Both can bring calls back here, by the
    // loss of focus or by the book's signals, and Editando is then already false, so the text is
    // not stored twice.
    m_editor->hide();
    setFocus();
    // Text that was opened and left as it was is not written, so looking at a cell changes nothing
    // in the book.
    if (Aceptar && m_libro && texto != m_libro->Texto_Edicion(Hoja(), m_fila, m_columna, m_r1c1)) {
        if (!m_libro->Poner_Texto(Hoja(), m_fila, m_columna, texto)) {
            // A formula that does not parse is kept as typed, so nothing the user wrote is lost.
            m_libro->Poner_Valor(Hoja(), m_fila, m_columna, tValor::De_Texto(texto));
        }
        Q_EMIT Seleccion_Cambiada();
    }
}

bool tVistaHoja::eventFilter(QObject* o, QEvent* e) {
    if (o == m_editor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
            case Qt::Key_Escape: Terminar_Edicion(false); return true;
            case Qt::Key_Return: case Qt::Key_Enter:
                // The edit is closed before the move, while the active cell is still the one that
                // was edited.
                Terminar_Edicion(true);
                Mover_Celda_Activa((k->modifiers() & Qt::ShiftModifier) ? -1 : 1, 0);
                return true;
            case Qt::Key_Tab: Terminar_Edicion(true); Mover_Celda_Activa(0, 1); return true;
            // Up and down leave the cell, while left and right are not listed and stay with the
            // editor's own cursor.
            case Qt::Key_Up: case Qt::Key_Down:
                Terminar_Edicion(true);
                Mover_Celda_Activa(k->key() == Qt::Key_Up ? -1 : 1, 0);
                return true;
            default: break;
        }
    } else if (o == m_editor && e->type() == QEvent::FocusOut) {
        // A pop-up, such as the editor's own context menu, also takes the focus. The edit must
        // outlive it, or Paste in that menu would find the editor gone.
        if (Editando() && QApplication::activePopupWidget() == nullptr) Terminar_Edicion(true);
    } else if (o == m_pestanas && e->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT Renombrar_Pedido();
        return true;
    }
    return QAbstractScrollArea::eventFilter(o, e);
}

void tVistaHoja::Copiar() {
    if (!m_libro) return;
    // Text still in the editor is stored first, so the copy holds what the user sees.
    Terminar_Edicion(true);
    auto copia = std::make_unique<tCopia>();
    copia->Origen = m_seleccion;
    copia->Hoja = Hoja();
    // A whole row or column selection copies up to the last cell in use, not 65,536 empty rows.
    tRango r = m_seleccion;
    int ultimaF = 0, ultimaC = 0;
    for (const auto& [clave, celda] : m_libro->Hoja(Hoja()).Celdas) {
        if (celda.Es_Vacia()) continue;
        ultimaF = std::max(ultimaF, Fila_Clave(clave));
        ultimaC = std::max(ultimaC, Columna_Clave(clave));
    }
    // The used extent cuts the range but never above its first row: with data down to row 9, rows
    // 0 to 65535 become 0 to 9, while a selection at row 20 keeps that one row.
    r.Fila2 = std::max(r.Fila1, std::min(r.Fila2, ultimaF));
    r.Columna2 = std::max(r.Columna1, std::min(r.Columna2, ultimaC));
    // Replaces the selection stored above by the trimmed range. Origen has to match the cells
    // gathered below, because Pegar works out the block's rows and columns from it.
    copia->Origen = r;
    QStringList lineas;
    for (int f = r.Fila1; f <= r.Fila2; ++f) {
        QStringList campos;
        for (int c = r.Columna1; c <= r.Columna2; ++c) {
            const tCelda* celda = m_libro->Celda(Hoja(), f, c);
            // Missing cells go in as empty ones, so that the block stays a full rectangle and can
            // be addressed by row and column.
            copia->Celdas.append(celda ? *celda : tCelda());
            QString t = celda ? Texto_Con_Formato(celda->Valor, m_libro->Estilos().Estilo(celda->Estilo).Formato) : QString();
            // Tabs and line breaks separate fields and rows in the clipboard text; inside a cell
            // they would shift everything after them when pasted.
            t.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            campos << t;
        }
        lineas << campos.join(QLatin1Char('\t'));
    }
    copia->Texto = lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QApplication::clipboard()->setText(copia->Texto);
    // Kept for as long as the clipboard text stays equal to Texto; the next copy replaces it.
    m_copia = std::move(copia);
}

void tVistaHoja::Cortar() {
    if (!m_libro || m_libro->Solo_Lectura()) return;
    Copiar();
    // Clears the trimmed range that Copiar left in Origen, and does so at once. A later paste
    // takes the cells from m_copia, no longer from the sheet.
    m_libro->Borrar_Celdas(Hoja(), m_copia->Origen);
}

bool tVistaHoja::Pegar() {
    if (!m_libro || m_libro->Solo_Lectura()) return false;
    Terminar_Edicion(true);
    const QString texto = QApplication::clipboard()->text();
    // The block is laid out from the selection's top left cell in its own size; the size of the
    // selection plays no part.
    const int h = Hoja(), f0 = m_seleccion.Fila1, c0 = m_seleccion.Columna1;
    bool ok = true;
    // Puts all the writes below into one history action. Terminar_Accion must be reached on each
    // path, so do not return from inside the loops.
    m_libro->Comenzar_Accion(QStringLiteral("Paste"));
    // The texts decide: once something else is on the clipboard they differ, and the paste goes by
    // the plain text.
    if (m_copia && m_copia->Texto == texto) {
        // Our own copy: formulas move with the cells, styles come along.
        const tRango& o = m_copia->Origen;
        const int filas = o.Fila2 - o.Fila1 + 1, columnas = o.Columna2 - o.Columna1 + 1;
        for (int i = 0; i < filas && f0 + i < Max_Filas_Hoja; ++i)
            for (int j = 0; j < columnas && c0 + j < Max_Columnas_Hoja; ++j) {
                const tCelda& celda = m_copia->Celdas[i * columnas + j];
                const int f = f0 + i, c = c0 + j;
                if (celda.Es_Formula()) {
                    // The shift is the distance between the two top left cells: a block copied
                    // from B2 and pasted at D5 moves its formulas by 3 rows and 2 columns.
                    const QByteArray movida = Desplazar_Formula(celda.Formula, f0 - o.Fila1, c0 - o.Columna1);
                    // Poner_Formula takes text, so the moved formula is written out in A1 style
                    // for its new cell and parsed again there. Sheet and function names are looked
                    // up in the book for that text.
                    ok &= m_libro->Poner_Formula(h, f, c,
                                                 Texto_Formula(movida, [this](int k) { return m_libro->Nombre_Hoja(k); }, f, c,
                                                               false, [this](int k) { return m_libro->Nombre_Funcion(k); }));
                } else {
                    // Empty cells of the block are written as well, so a blank in the copy clears
                    // what stood at its target.
                    ok &= m_libro->Poner_Valor(h, f, c, celda.Valor);
                }
                // Taken by value: Cambiar_Estilo may alter the style table while it runs, and a
                // reference into the table might not survive that.
                const tEstiloCelda estilo = m_libro->Estilos().Estilo(celda.Estilo);
                ok &= m_libro->Cambiar_Estilo(h, tRango::Celda(f, c), [&estilo](tEstiloCelda& e) { e = estilo; });
            }
    } else {
        QStringList lineas = texto.split(QLatin1Char('\n'));
        // Copied text usually ends in a line break, as that of Copiar does. The empty piece after
        // it would otherwise clear a cell in the row below the block.
        if (!lineas.isEmpty() && lineas.constLast().isEmpty()) lineas.removeLast();
        for (int i = 0; i < lineas.size() && f0 + i < Max_Filas_Hoja; ++i) {
            QString linea = lineas[i];
            // Windows programs end lines with a carriage return and a line feed; the carriage
            // return must not end up in the last field.
            if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
            const QStringList campos = linea.split(QLatin1Char('\t'));
            for (int j = 0; j < campos.size() && c0 + j < Max_Columnas_Hoja; ++j) {
                // As if typed: numbers become numbers; a formula that does not parse stays text.
                const QString& t = campos[j];
                // A refused text does not count as a failure by itself; ok turns false only when
                // storing it as plain text is refused too.
                if (!m_libro->Poner_Texto(h, f0 + i, c0 + j, t))
                    ok &= m_libro->Poner_Valor(h, f0 + i, c0 + j, tValor::De_Texto(t));
            }
        }
    }
    m_libro->Terminar_Accion();
    viewport()->update();
    Q_EMIT Seleccion_Cambiada();
    return ok;
}
