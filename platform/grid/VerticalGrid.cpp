// The vertical grid.
#include "platform/grid/VerticalGrid.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ImagenSeccion.h"
#include "platform/grid/LogGrid.h"
#include "platform/grid/ModeloVerticalGrid.h"
#include "platform/grid/TextoEditor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kAnchoBoton = 20;

bool Es_Check(const tEditorVG& E, const QVariant& V) {
    return (E.Properties.Tipo == tTipoEditor::Booleano && E.Properties.DisplayChecked.isEmpty() &&
            E.Properties.DisplayUnchecked.isEmpty()) ||
           (E.Properties.Tipo == tTipoEditor::Texto && V.metaType().id() == QMetaType::Bool);
}

// The rectangles of the editors of a value cell: the cell split evenly among them.
QRect Rect_Editor(const QRect& Celda, int Editores, int I) {
    if (Editores <= 1) return Celda;
    const int ancho = Celda.width() / Editores;
    return QRect(Celda.left() + I * ancho, Celda.top(), I == Editores - 1 ? Celda.width() - I * ancho : ancho, Celda.height());
}

// Buttons sit at the right end of their editor, right to left.
QRect Rect_Boton_Editor(const QRect& Editor, const tEditorVG& E, int B, const QFontMetrics& Fm) {
    int derecha = Editor.right();
    const int alto = std::min(Editor.height() - 2, Fm.height() + 6);
    for (int i = int(E.Buttons.size()) - 1; i >= 0; --i) {
        const tBotonEditorVG& b = E.Buttons[size_t(i)];
        const int ancho = b.Glyph.isNull() && !b.Caption.isEmpty() ? Fm.horizontalAdvance(b.Caption) + 10 : kAnchoBoton;
        const QRect r(derecha - ancho + 1, Editor.top() + 1, ancho, alto);
        if (i == B) return r;
        derecha -= ancho;
    }
    return {};
}

// The grid's tree view, which can be told that it will be laid out again.
class tVistaVG : public QTreeView {
   public:
    using QTreeView::QTreeView;
    void Programar_Layout() { scheduleDelayedItemsLayout(); }
};

class tDelegadoVG : public QStyledItemDelegate {
   public:
    explicit tDelegadoVG(tVerticalGrid* Grid) : QStyledItemDelegate(Grid), m_grid(Grid) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override {
        tFilaVerticalGrid* f = m_grid->Modelo()->Fila(I);
        if (!f) return;
        // A category's row and a row's caption look the same from one record to the next, while
        // the pane draws every row again at each: drawn once for their look, then from that picture.
        if ((f->Kind() == tTipoFilaVG::Categoria || I.column() == 0) && Pintar_Guardado(P, Opcion, *f, I.column())) return;
        Pintar_Celda(P, Opcion, *f, I.column());
    }

    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override {
        const int linea = Opcion.fontMetrics.lineSpacing();
        tFilaVerticalGrid* f = m_grid->Modelo()->Fila(I);
        int lineas = 1;
        if (f && f->Kind() != tTipoFilaVG::Categoria) {
            const int ancho = std::max(m_grid->Vista()->columnWidth(1) - 8, 40);
            for (int e = 0; e < f->EditorCount(); ++e) {
                const QString t = m_grid->Texto(f, e);
                if (t.isEmpty()) continue;
                lineas = std::max(lineas, Lineas_Texto(Opcion, ancho / std::max(1, f->EditorCount()), t));
            }
            lineas = std::clamp(lineas, 1, std::max(1, m_grid->CellTextMaxLineCount));
        }
        return QSize(100, lineas * linea + 6);
    }

   private:
    void Pintar_Celda(QPainter* P, const QStyleOptionViewItem& Opcion, const tFilaVerticalGrid& F, int Columna) const {
        P->save();
        const QPalette& pal = Opcion.palette;
        if (F.Kind() == tTipoFilaVG::Categoria) {
            P->fillRect(Opcion.rect, pal.color(QPalette::Button));
            QFont negrita = Opcion.font;
            negrita.setBold(true);
            P->setFont(negrita);
            P->setPen(pal.color(QPalette::ButtonText));
            P->drawText(Opcion.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, F.Caption());
        } else if (Columna == 0) {
            const bool foco = Opcion.state & QStyle::State_Selected;
            P->fillRect(Opcion.rect, foco ? pal.color(QPalette::Highlight) : pal.color(QPalette::Window));
            P->setPen(foco ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
            P->drawText(Opcion.rect.adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignLeft,
                        Opcion.fontMetrics.elidedText(F.Caption(), Qt::ElideRight, Opcion.rect.width() - 8));
        } else {
            P->fillRect(Opcion.rect, pal.color(QPalette::Base));
            for (int e = 0; e < F.EditorCount(); ++e) Pintar_Editor(P, Opcion, F, e);
        }
        Pintar_Linea(P, Opcion.rect.bottomLeft(), Opcion.rect.bottomRight());
        if (Columna == 0 && F.Kind() != tTipoFilaVG::Categoria) Pintar_Linea(P, Opcion.rect.topRight(), Opcion.rect.bottomRight());
        P->restore();
    }

    // A category's row or a row's caption as drawn for a look: its text, size, selection, colours,
    // fonts and the painter's settings.
    struct tDibujoFijo {
        size_t Clave = 0;
        bool Categoria = false, Seleccionada = false;
        QString Texto;
        QSize Tamano;
        qint64 Paleta = 0;
        QFont Fuente, Fuente_Vista;
        QColor Lineas;
        qreal Escala = 1;
        Qt::LayoutDirection Direccion = Qt::LeftToRight;
        QPainter::RenderHints Modos;
        QImage Dibujo;
        bool Opaco = true;
        bool Igual(const tDibujoFijo& O) const {
            return Clave == O.Clave && Categoria == O.Categoria && Seleccionada == O.Seleccionada && Tamano == O.Tamano &&
                   Paleta == O.Paleta && Escala == O.Escala && Direccion == O.Direccion && Modos == O.Modos &&
                   Lineas == O.Lineas && Texto == O.Texto && Fuente == O.Fuente && Fuente_Vista == O.Fuente_Vista;
        }
    };

    // Draws a category's row or a row's caption from the picture of its look, made the first
    // time; false when it must be drawn as always (a painter turned or scaled, a look that leaves
    // pixels see-through).
    bool Pintar_Guardado(QPainter* P, const QStyleOptionViewItem& Opcion, const tFilaVerticalGrid& F, int Columna) const {
        const QTransform& t = P->worldTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()) || !Opcion.rect.isValid())
            return false;
        tDibujoFijo d;
        d.Categoria = F.Kind() == tTipoFilaVG::Categoria;
        d.Seleccionada = !d.Categoria && (Opcion.state & QStyle::State_Selected);
        d.Texto = F.Caption();
        d.Tamano = Opcion.rect.size();
        d.Paleta = Opcion.palette.cacheKey();
        d.Fuente = P->font();
        d.Fuente_Vista = Opcion.font;
        d.Lineas = m_grid->GridLineColor;
        d.Escala = P->device() ? P->device()->devicePixelRatioF() : 1.0;
        d.Direccion = P->layoutDirection();
        d.Modos = P->renderHints();
        d.Clave = qHashMulti(0, d.Texto, d.Categoria, d.Seleccionada, d.Tamano.width(), d.Tamano.height());
        auto e = std::find_if(m_fijos.begin(), m_fijos.end(), [&](const tDibujoFijo& D) { return D.Igual(d); });
        if (e == m_fijos.end()) {
            QStyleOptionViewItem o(Opcion);
            o.rect = QRect(QPoint(0, 0), d.Tamano);
            tImagenSeccion i = Imagen_Seccion(*P, d.Tamano, d.Escala, [&](QPainter& p) { Pintar_Celda(&p, o, F, Columna); });
            d.Dibujo = std::move(i.Dibujo);
            d.Opaco = i.Opaco;
            // The rows of a pane or two, each in a state or two and at the heights their values
            // give them, in a few megabytes (a window widened step by step makes every category
            // row anew); the oldest make way.
            m_bytes_fijos += d.Dibujo.sizeInBytes();
            while (!m_fijos.empty() && (m_fijos.size() >= 256 || m_bytes_fijos > 8 * 1024 * 1024)) {
                m_bytes_fijos -= m_fijos.front().Dibujo.sizeInBytes();
                m_fijos.erase(m_fijos.begin());
            }
            m_fijos.push_back(std::move(d));
            e = m_fijos.end() - 1;
        }
        if (!e->Opaco) return false;
        P->drawImage(Opcion.rect.topLeft(), e->Dibujo);
        return true;
    }
    mutable std::vector<tDibujoFijo> m_fijos;
    mutable qsizetype m_bytes_fijos = 0;

    // The lines a value wraps over at a width, and the widest line's width. Every record shown or
    // saved lays the pane out and measures every row again, mostly the same texts at the same
    // width: each is measured once (a long memo is measured each time rather than kept). They are
    // kept by width for the font last measured in: a key made of the font's description and the
    // text cost as much as a row's measure itself, twice a row (once for each column) at every step.
    struct tMedidaTexto {
        int Lineas = 1;
        int Ancho = 0;
    };
    int Lineas_Texto(const QStyleOptionViewItem& Opcion, int Ancho, const QString& T) const {
        const int linea = std::max(1, Opcion.fontMetrics.lineSpacing());
        const auto medir = [&]() {
            const QRect r = Opcion.fontMetrics.boundingRect(QRect(0, 0, Ancho, 100000), Qt::TextWordWrap, T);
            return tMedidaTexto{(r.height() + linea - 1) / linea, r.width()};
        };
        if (T.size() > 1000) return medir().Lineas;
        // A few widths at most (a multi-editor row's share, a pane made wider): no more are kept.
        if (!(Opcion.font == m_fuente_lineas) || m_lineas.size() > 16) {
            m_fuente_lineas = Opcion.font;
            m_lineas.clear();
        }
        QHash<QString, tMedidaTexto>& lineas = m_lineas[Ancho];
        if (const auto i = lineas.constFind(T); i != lineas.cend()) return i.value().Lineas;
        const tMedidaTexto m = medir();
        if (lineas.size() >= 4096) lineas.clear();
        lineas.insert(T, m);
        return m.Lineas;
    }
    // Whether a row's value, as the pane's layout measured it, sits on one line no wider than
    // Ancho: the layout just before the paint measured it (in the font the drawing measures it
    // in), and the drawing need not measure it again. Not for texts the layout may have measured
    // otherwise: lines of their own, tabs, trailing spaces (left out of a line's width).
    bool Una_Linea_Medida(const QStyleOptionViewItem& Opcion, const tFilaVerticalGrid& F, const QString& T, int Ancho) const {
        if (T.isEmpty() || T.size() > 1000 || T.back().isSpace() || !(Opcion.font == m_fuente_lineas)) return false;
        for (const QChar c : T)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) return false;
        const int ancho = std::max(m_grid->Vista()->columnWidth(1) - 8, 40) / std::max(1, F.EditorCount());
        const auto l = m_lineas.constFind(ancho);
        if (l == m_lineas.cend()) return false;
        const auto i = l.value().constFind(T);
        return i != l.value().cend() && i.value().Lineas == 1 && i.value().Ancho <= Ancho;
    }
    mutable QFont m_fuente_lineas;
    mutable QHash<int, QHash<QString, tMedidaTexto>> m_lineas;

    // A grid line, across a row or down a column, as a filled rectangle on the pixels a one-pixel
    // pen's line between the two points covers: the raster engine strokes a pen's line a pixel at
    // a time, and the pane's lines (as wide as the pane) took most of its first paint.
    void Pintar_Linea(QPainter* P, const QPoint& Desde, const QPoint& Hasta) const {
        P->fillRect(QRect(Desde, Hasta).normalized(), m_grid->GridLineColor);
    }

    void Pintar_Editor(QPainter* P, const QStyleOptionViewItem& Opcion, const tFilaVerticalGrid& F, int E) const {
        const tEditorVG& ed = F.Editors(E);
        QRect r = Rect_Editor(Opcion.rect, F.EditorCount(), E);
        if (E > 0) Pintar_Linea(P, r.topLeft(), r.bottomLeft());
        for (int b = 0; b < int(ed.Buttons.size()); ++b) {
            const QRect rb = Rect_Boton_Editor(r, ed, b, Opcion.fontMetrics);
            QStyleOptionButton o;
            o.rect = rb;
            o.state = ed.Buttons[size_t(b)].Enabled ? QStyle::State_Enabled | QStyle::State_Raised : QStyle::State_Raised;
            o.icon = ed.Buttons[size_t(b)].Glyph;
            o.iconSize = QSize(14, 14);
            o.text = o.icon.isNull() ? ed.Buttons[size_t(b)].Caption : QString();
            QApplication::style()->drawControl(QStyle::CE_PushButton, &o, P);
            r.setRight(std::min(r.right(), rb.left() - 2));
        }
        r.adjust(4, 2, -2, -2);
        const QVariant v = m_grid->Valor(&F, E);
        if (v.isNull()) return;
        if (Es_Check(ed, v)) {
            QStyleOptionButton o;
            o.rect = QRect(r.left(), r.top(), 16, std::min(r.height(), 16));
            o.state = QStyle::State_Enabled | (v.toBool() ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, P);
            return;
        }
        if (ed.Properties.Tipo == tTipoEditor::ImagenLookup) {
            const tItemImagen* it = ed.Properties.Item(v);
            if (it && it->ImageIndex >= 0 && it->ImageIndex < ed.Properties.Images.size()) {
                ed.Properties.Images.at(it->ImageIndex).paint(P, QRect(r.left(), r.top(), 16, 16));
                r.setLeft(r.left() + 20);
            }
        }
        const QString t = m_grid->Texto(&F, E);
        P->setPen(Opcion.palette.color(QPalette::Text));
        if (m_grid->OnGetContentStyle) {
            const tVerticalGrid::tEstiloValorVG estilo = m_grid->OnGetContentStyle(F, E);
            if (estilo.Color.isValid()) P->setPen(estilo.Color);
            if (estilo.Negrita) {
                QFont negrita = P->font();
                negrita.setBold(true);
                P->setFont(negrita);
            }
        }
        const int linea = Opcion.fontMetrics.lineSpacing();
        const int max = std::max(1, std::min(m_grid->CellTextMaxLineCount, r.height() / std::max(1, linea)));
        // Up to the line limit, word-wrapped; what does not fit ends in an ellipsis when asked.
        QStringList lineas;
        if (Una_Linea_Medida(Opcion, F, t, r.width())) {
            lineas << t;
        } else {
            for (const QString& parrafo : t.split(QLatin1Char('\n'))) {
                QString resto = parrafo;
                resto.remove(QLatin1Char('\r'));
                do {
                    int n = resto.size();
                    while (n > 1 && Opcion.fontMetrics.horizontalAdvance(resto.left(n)) > r.width()) {
                        const int espacio = resto.lastIndexOf(QLatin1Char(' '), n - 1);
                        n = espacio > 0 ? espacio : n - 1;
                    }
                    lineas << resto.left(n);
                    resto = resto.mid(n).trimmed();
                } while (!resto.isEmpty() && lineas.size() <= max);
                if (lineas.size() > max) break;
            }
        }
        if (lineas.size() > max) {
            lineas = lineas.mid(0, max);
            if (m_grid->CellEndEllipsis)
                lineas.last() = Opcion.fontMetrics.elidedText(lineas.last() + QStringLiteral("\u2026\u2026"), Qt::ElideRight, r.width());
        }
        const Qt::Alignment h = ed.Properties.Alignment & Qt::AlignHorizontal_Mask;
        for (int i = 0; i < lineas.size(); ++i)
            P->drawText(QRect(r.left(), r.top() + i * linea, r.width(), linea), h | Qt::AlignVCenter, lineas[i]);
    }
    tVerticalGrid* m_grid;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
tModeloVerticalGrid::tModeloVerticalGrid(tVerticalGrid* Grid) : QAbstractItemModel(Grid), m_grid(Grid) {
    setObjectName(QStringLiteral("ModeloVerticalGrid"));
}

tFilaVerticalGrid* tModeloVerticalGrid::Fila(const QModelIndex& I) const {
    return I.isValid() ? static_cast<tFilaVerticalGrid*>(I.internalPointer()) : nullptr;
}

QModelIndex tModeloVerticalGrid::Indice(const tFilaVerticalGrid* F, int Columna) const {
    if (!F) return {};
    return createIndex(F->Index(), Columna, const_cast<tFilaVerticalGrid*>(F));
}

QModelIndex tModeloVerticalGrid::index(int Fila, int Columna, const QModelIndex& Padre) const {
    if (Fila < 0 || Columna < 0 || Columna > 1) return {};
    if (Padre.isValid() && Padre.column() != 0) return {};
    tFilaVerticalGrid* p = this->Fila(Padre);
    const int n = p ? p->ChildCount() : m_grid->TopRowCount();
    if (Fila >= n) return {};
    return createIndex(Fila, Columna, p ? p->Children(Fila) : m_grid->TopRows(Fila));
}

QModelIndex tModeloVerticalGrid::parent(const QModelIndex& I) const {
    tFilaVerticalGrid* f = Fila(I);
    return f && f->ParentRow() ? Indice(f->ParentRow()) : QModelIndex();
}

int tModeloVerticalGrid::rowCount(const QModelIndex& Padre) const {
    if (Padre.isValid() && Padre.column() != 0) return 0;
    tFilaVerticalGrid* p = Fila(Padre);
    return p ? p->ChildCount() : m_grid->TopRowCount();
}

int tModeloVerticalGrid::columnCount(const QModelIndex&) const { return 2; }

QVariant tModeloVerticalGrid::data(const QModelIndex& I, int Rol) const {
    tFilaVerticalGrid* f = Fila(I);
    if (!f) return {};
    switch (Rol) {
        case Qt::DisplayRole: {
            if (I.column() == 0 || f->Kind() == tTipoFilaVG::Categoria) return I.column() == 0 ? f->Caption() : QVariant();
            QStringList t;
            for (int e = 0; e < f->EditorCount(); ++e) t << m_grid->Texto(f, e);
            return t.join(QStringLiteral("  "));
        }
        case Qt::ToolTipRole:
            if (I.column() == 1 && f->EditorCount() == 1) {
                const QString t = m_grid->Texto(f, 0);
                if (!t.isEmpty()) return t;
            }
            return {};
        case RolTipo: return int(f->Kind());
        case RolValor: return f->EditorCount() > 0 ? m_grid->Valor(f, 0) : QVariant();
        default: return {};
    }
}

Qt::ItemFlags tModeloVerticalGrid::flags(const QModelIndex& I) const {
    return I.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void tModeloVerticalGrid::Reiniciar() {
    beginResetModel();
    endResetModel();
}

void tModeloVerticalGrid::Valores_Cambiados() {
    std::function<void(const QModelIndex&)> avisar = [&](const QModelIndex& Padre) {
        const int n = rowCount(Padre);
        if (n == 0) return;
        Q_EMIT dataChanged(index(0, 1, Padre), index(n - 1, 1, Padre));
        for (int i = 0; i < n; ++i) avisar(index(i, 0, Padre));
    };
    avisar(QModelIndex());
}

void tModeloVerticalGrid::Fila_Cambiada(const tFilaVerticalGrid* F) {
    if (F) Q_EMIT dataChanged(Indice(F, 0), Indice(F, 1));
}

// ---------------------------------------------------------------------------------------------
tFilaVerticalGrid::tFilaVerticalGrid(tVerticalGrid* Grid, tTipoFilaVG Tipo, tFilaVerticalGrid* Padre)
    : QObject(Grid), m_grid(Grid), m_tipo(Tipo), m_padre(Padre) {}

int tFilaVerticalGrid::Index() const {
    const auto& h = m_padre ? m_padre->m_hijos : m_grid->m_raices;
    return int(std::find(h.begin(), h.end(), this) - h.begin());
}

QString tFilaVerticalGrid::Caption() const {
    if (m_tipo != tTipoFilaVG::MultiEditor || !m_titulo.isEmpty()) return m_titulo;
    QStringList t;
    for (const tEditorVG& e : m_editores) t << e.Caption;
    return t.join(QStringLiteral(" / "));
}

void tFilaVerticalGrid::SetCaption(const QString& C) {
    m_titulo = C;
    Changed();
}

void tFilaVerticalGrid::SetVisible(bool V) {
    if (m_visible == V) return;
    m_visible = V;
    m_grid->Aplicar_Visibilidad(this);
}

void tFilaVerticalGrid::SetExpanded(bool E) {
    m_expandido = E;
    // Rows added inside an update reach the view at its end, each with its state.
    if (m_grid->m_rehacer_pendiente) return;
    m_grid->Cambio_En_Actualizacion();
    m_grid->Vista()->setExpanded(m_grid->Modelo()->Indice(this), E);
}

tEditorVG& tFilaVerticalGrid::AddEditor(const QString& Campo, const QString& Titulo) {
    m_editores.emplace_back(Campo, Titulo.isEmpty() ? Campo : Titulo);
    Changed();
    return m_editores.back();
}

void tFilaVerticalGrid::Changed() { m_grid->Fila_Cambiada(this); }

// ---------------------------------------------------------------------------------------------
tVerticalGrid::tVerticalGrid(QWidget* Padre) : QWidget(Padre) {
    setObjectName(QStringLiteral("cxVerticalGrid"));
    m_vista = new tVistaVG(this);
    m_vista->setObjectName(QStringLiteral("VerticalGridView"));
    m_modelo = new tModeloVerticalGrid(this);
    m_vista->setModel(m_modelo);
    m_vista->setItemDelegate(new tDelegadoVG(this));
    m_vista->setHeaderHidden(true);
    m_vista->setUniformRowHeights(false);
    m_vista->setRootIsDecorated(true);
    m_vista->setIndentation(14);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vista->setExpandsOnDoubleClick(true);
    m_vista->setAllColumnsShowFocus(true);
    m_vista->header()->setStretchLastSection(true);
    m_vista->header()->setMinimumSectionSize(20);
    m_vista->installEventFilter(this);
    m_vista->viewport()->installEventFilter(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_vista);
    connect(m_vista, &QTreeView::expanded, this, [this](const QModelIndex& I) {
        if (tFilaVerticalGrid* f = m_modelo->Fila(I)) f->m_expandido = true;
    });
    connect(m_vista, &QTreeView::collapsed, this, [this](const QModelIndex& I) {
        if (tFilaVerticalGrid* f = m_modelo->Fila(I)) f->m_expandido = false;
    });
    Aplicar_Todo();
}

tVerticalGrid::~tVerticalGrid() {
    if (m_fuente) disconnect(m_fuente, nullptr, this, nullptr);
}

tDataset* tVerticalGrid::DataSet() const { return m_fuente ? m_fuente->DataSet() : nullptr; }

void tVerticalGrid::SetDataSource(tFuenteDatos* F) {
    if (m_fuente) disconnect(m_fuente, nullptr, this, nullptr);
    m_fuente = F;
    if (F) {
        // Every kind of news shows the current record again; nothing is ever written back.
        connect(F, &tFuenteDatos::DatosCambiados, this, &tVerticalGrid::Valores_Cambiados);
        connect(F, &tFuenteDatos::RegistroCambiado, this, &tVerticalGrid::Valores_Cambiados);
        connect(F, &tFuenteDatos::EstadoCambiado, this, &tVerticalGrid::Valores_Cambiados);
        connect(F, &tFuenteDatos::Desplazado, this, &tVerticalGrid::Valores_Cambiados);
        connect(F, &QObject::destroyed, this, &tVerticalGrid::Valores_Cambiados, Qt::QueuedConnection);
    }
    Valores_Cambiados();
}

void tVerticalGrid::Valores_Cambiados() {
    // Heights follow the texts: every row is laid out and measured again below. The view told
    // first that it will be, the news of the values does not have it measure each changed row a
    // first time.
    static_cast<tVistaVG*>(m_vista)->Programar_Layout();
    m_modelo->Valores_Cambiados();
    m_vista->doItemsLayout();
    Q_EMIT RegistroMostrado();
}

bool tVerticalGrid::Hay_Registro() const {
    tDataset* d = DataSet();
    try {
        return d && d->Active() && !d->IsEmpty();
    } catch (...) {
        return false;
    }
}

QVariant tVerticalGrid::Valor(const tFilaVerticalGrid* Fila, int Editor) const {
    if (!Fila || Editor < 0 || Editor >= Fila->EditorCount()) return {};
    tDataset* d = DataSet();
    // A one-row list is at both ends once a step past it was tried: only an empty one has no record.
    if (!d || !d->Active() || d->IsEmpty()) return {};
    tCampo* c = d->FindField(Fila->Editors(Editor).FieldName);
    try {
        return c ? c->Value() : QVariant();
    } catch (...) {
        return {};
    }
}

QString tVerticalGrid::Texto(const tFilaVerticalGrid* Fila, int Editor) const {
    if (!Fila || Editor < 0 || Editor >= Fila->EditorCount()) return {};
    const QVariant v = Valor(Fila, Editor);
    const tEditorVG& e = Fila->Editors(Editor);
    if (v.metaType().id() == QMetaType::Bool && e.Properties.Tipo == tTipoEditor::Texto) return QString();
    return Texto_Editor(&e.Properties, v);
}

tFilaVerticalGrid* tVerticalGrid::Nueva_Fila(tTipoFilaVG Tipo, tFilaVerticalGrid* Padre) {
    auto* f = new tFilaVerticalGrid(this, Tipo, Padre);
    f->setObjectName(QStringLiteral("Row%1").arg(m_todas.size() + 1));
    (Padre ? Padre->m_hijos : m_raices).push_back(f);
    Rehacer_Lista();
    // Inside an update the view is told once, at its end: each row added would otherwise reset
    // the view, set every row's state again and measure every caption again, so that a pane of
    // sixty rows cost thirty-six hundred of each.
    if (m_actualizando > 0) {
        m_rehacer_pendiente = true;
        Cambio_En_Actualizacion();
        return f;
    }
    m_modelo->Reiniciar();
    Aplicar_Todo();
    return f;
}

tFilaVerticalGrid* tVerticalGrid::AddCategory(const QString& Titulo, tFilaVerticalGrid* Padre) {
    tFilaVerticalGrid* f = Nueva_Fila(tTipoFilaVG::Categoria, Padre);
    f->m_titulo = Titulo;
    return f;
}

tFilaVerticalGrid* tVerticalGrid::AddEditorRow(const QString& Campo, const QString& Titulo, tFilaVerticalGrid* Padre) {
    tFilaVerticalGrid* f = Nueva_Fila(tTipoFilaVG::Editor, Padre);
    f->m_titulo = Titulo.isEmpty() ? Campo : Titulo;
    f->m_editores.emplace_back(Campo, f->m_titulo);
    if (m_actualizando == 0) Ajustar_Cabecera();
    return f;
}

tFilaVerticalGrid* tVerticalGrid::AddMultiEditorRow(tFilaVerticalGrid* Padre) {
    return Nueva_Fila(tTipoFilaVG::MultiEditor, Padre);
}

void tVerticalGrid::ClearRows() {
    m_modelo->Reiniciar();
    std::vector<tFilaVerticalGrid*> todas = m_todas;
    m_raices.clear();
    m_todas.clear();
    m_modelo->Reiniciar();
    for (tFilaVerticalGrid* f : todas) delete f;
}

void tVerticalGrid::Rehacer_Lista() {
    m_todas.clear();
    std::function<void(const std::vector<tFilaVerticalGrid*>&)> anadir = [&](const std::vector<tFilaVerticalGrid*>& Nivel) {
        for (tFilaVerticalGrid* f : Nivel) {
            m_todas.push_back(f);
            anadir(f->m_hijos);
        }
    };
    anadir(m_raices);
}

tFilaVerticalGrid* tVerticalGrid::RowByName(const QString& Nombre) const {
    for (tFilaVerticalGrid* f : m_todas)
        if (f->objectName() == Nombre) return f;
    return nullptr;
}

tFilaVerticalGrid* tVerticalGrid::RowByFieldName(const QString& Campo) const {
    for (tFilaVerticalGrid* f : m_todas)
        for (int e = 0; e < f->EditorCount(); ++e)
            if (f->Editors(e).FieldName.compare(Campo, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

void tVerticalGrid::FullExpand() {
    for (tFilaVerticalGrid* f : m_todas)
        if (f->ChildCount() > 0) f->SetExpanded(true);
}

void tVerticalGrid::FullCollapse() {
    for (tFilaVerticalGrid* f : m_todas)
        if (f->ChildCount() > 0) f->SetExpanded(false);
}

void tVerticalGrid::BeginUpdate() { ++m_actualizando; }

// The view stops drawing at an update's first change rather than at its start: an update that
// changes nothing (the empty rows of a record hidden again as they were) must not lay the view out
// and paint it once more, as enabling its drawing again would. Its rows stop, not the view: drawing
// enabled again asks for the whole of what was stopped, and the view itself (a frame that does not
// cover what is under it) would have the pane's tabs, its frame and the window behind drawn again
// at every record whose empty rows differ from the last one's.
void tVerticalGrid::Cambio_En_Actualizacion() {
    if (m_actualizando == 0 || m_vista_parada) return;
    m_vista_parada = true;
    m_vista->viewport()->setUpdatesEnabled(false);
}

void tVerticalGrid::EndUpdate() {
    if (m_actualizando == 0 || --m_actualizando > 0) return;
    if (!m_vista_parada) return;
    m_vista_parada = false;
    if (m_rehacer_pendiente) {
        m_rehacer_pendiente = false;
        m_cabecera_pendiente = false;
        m_modelo->Reiniciar();
        Aplicar_Todo();
    } else if (m_cabecera_pendiente) {
        m_cabecera_pendiente = false;
        Ajustar_Cabecera();
    }
    m_vista->viewport()->setUpdatesEnabled(true);
    m_vista->doItemsLayout();
    m_vista->viewport()->update();
}

void tVerticalGrid::Fila_Cambiada(tFilaVerticalGrid* F) {
    if (m_rehacer_pendiente) return;  // the view learns of the row at the update's end
    m_modelo->Fila_Cambiada(F);
    if (m_actualizando > 0) {
        // Measured and laid out once, at the update's end.
        m_cabecera_pendiente = true;
        Cambio_En_Actualizacion();
        return;
    }
    Ajustar_Cabecera();
    m_vista->doItemsLayout();
}

void tVerticalGrid::Aplicar_Visibilidad(tFilaVerticalGrid* F) {
    if (m_rehacer_pendiente) return;
    Cambio_En_Actualizacion();
    const QModelIndex i = m_modelo->Indice(F);
    m_vista->setRowHidden(i.row(), i.parent(), !F->m_visible);
}

void tVerticalGrid::Aplicar_Todo() {
    if (m_actualizando > 0) {
        m_rehacer_pendiente = true;
        Cambio_En_Actualizacion();
        return;
    }
    // The spans first: the view lays every row out again when a span is set after a row was
    // hidden or shown, once per category; set before, the rows are laid out once, at the end.
    for (tFilaVerticalGrid* f : m_todas)
        if (f->m_tipo == tTipoFilaVG::Categoria) {
            const QModelIndex i = m_modelo->Indice(f);
            m_vista->setFirstColumnSpanned(i.row(), i.parent(), true);
        }
    for (tFilaVerticalGrid* f : m_todas) {
        const QModelIndex i = m_modelo->Indice(f);
        m_vista->setRowHidden(i.row(), i.parent(), !f->m_visible);
        m_vista->setExpanded(i, f->m_expandido);
    }
    Ajustar_Cabecera();
}

int tVerticalGrid::RowHeaderWidth() const { return m_ancho_cabecera; }

void tVerticalGrid::SetRowHeaderWidth(int W) {
    m_ancho_cabecera = std::max(W, 20);
    Ajustar_Cabecera();
}

namespace {
// The width of a row caption in the view's font: the information panes of every list window show
// the same captions at every opening and after every change of their rows, and measuring a text
// lays it out. The widths are kept for the last font they were measured in.
int Ancho_Titulo(const QFont& Fuente, const QString& Titulo) {
    static QFont fuente;
    static QHash<QString, int> anchos;
    if (!(fuente == Fuente) || anchos.size() > 4096) {
        fuente = Fuente;
        anchos.clear();
    }
    auto i = anchos.constFind(Titulo);
    if (i == anchos.constEnd()) i = anchos.insert(Titulo, QFontMetrics(Fuente).horizontalAdvance(Titulo));
    return i.value();
}
}  // namespace

int tVerticalGrid::Ancho_Titulos() const {
    const QFont fuente = m_vista->font();
    const int sangria = m_vista->indentation();
    int ancho = 0;
    for (const tFilaVerticalGrid* f : m_todas) {
        // A category's caption spans the whole row.
        if (f->m_tipo == tTipoFilaVG::Categoria) continue;
        int nivel = m_vista->rootIsDecorated() ? 1 : 0;
        for (const tFilaVerticalGrid* p = f->m_padre; p; p = p->m_padre) ++nivel;
        // The delegate draws the caption 4 pixels in from each side of its cell.
        ancho = std::max(ancho, nivel * sangria + Ancho_Titulo(fuente, f->Caption()) + 10);
    }
    return ancho;
}

int tVerticalGrid::Ancho_Cabecera_Visible() const { return m_vista->columnWidth(0); }

void tVerticalGrid::Ajustar_Cabecera() {
    // The captions' need counts for all rows, shown or hidden, so that the column does not jump
    // as empty rows come and go from one record to the next. The values keep at least half the
    // width given them or half the pane, whichever is less; a width given wider is kept.
    const int titulos = Ancho_Titulos();
    const int pane = m_vista->viewport()->width();
    const int limite = pane - std::min(m_ancho_valor / 2, pane / 2);
    m_vista->setColumnWidth(0, std::max(m_ancho_cabecera, std::min(titulos, limite)));
    m_vista->setMinimumWidth(std::min(std::max(m_ancho_cabecera, titulos) + m_ancho_valor / 2, 400));
}

void tVerticalGrid::SetValueWidth(int W) {
    m_ancho_valor = std::max(W, 20);
    // The values' width counts only for the captions' column: the rows stay as they are.
    if (m_actualizando > 0) {
        m_cabecera_pendiente = true;
        Cambio_En_Actualizacion();
        return;
    }
    Ajustar_Cabecera();
}

void tVerticalGrid::resizeEvent(QResizeEvent* E) {
    QWidget::resizeEvent(E);
    Ajustar_Cabecera();
}

void tVerticalGrid::changeEvent(QEvent* E) {
    QWidget::changeEvent(E);
    // The view follows the grid's font; the captions are measured again in the new one.
    if (E->type() == QEvent::FontChange) Ajustar_Cabecera();
}

QRect tVerticalGrid::Rect_Valor(const tFilaVerticalGrid* Fila, int Editor) const {
    if (!Fila || Editor < 0 || Editor >= Fila->EditorCount()) return {};
    QRect r = m_vista->visualRect(m_modelo->Indice(Fila, 1));
    if (!r.isValid()) return {};
    r = Rect_Editor(r, Fila->EditorCount(), Editor);
    return r.translated(m_vista->viewport()->mapTo(this, QPoint(0, 0)));
}

QRect tVerticalGrid::Rect_Boton(const tFilaVerticalGrid* Fila, int Editor, int Boton) const {
    const QRect r = Rect_Valor(Fila, Editor);
    if (!r.isValid() || Boton < 0 || Boton >= int(Fila->Editors(Editor).Buttons.size())) return {};
    return Rect_Boton_Editor(r, Fila->Editors(Editor), Boton, m_vista->fontMetrics());
}

tInfoHitTestVG tVerticalGrid::HitTest(const QPoint& P) const {
    tInfoHitTestVG h;
    const QPoint pv = m_vista->viewport()->mapFrom(this, P);
    if (!m_vista->viewport()->rect().contains(pv)) return h;
    const QModelIndex i = m_vista->indexAt(pv);
    tFilaVerticalGrid* f = m_modelo->Fila(i);
    if (!f) return h;
    h.Row = f;
    if (f->Kind() == tTipoFilaVG::Categoria) {
        h.Zona = tInfoHitTestVG::Categoria;
        return h;
    }
    if (i.column() == 0) {
        h.Zona = tInfoHitTestVG::Cabecera;
        return h;
    }
    h.Zona = tInfoHitTestVG::Valor;
    for (int e = 0; e < f->EditorCount(); ++e) {
        if (!Rect_Valor(f, e).contains(P)) continue;
        h.Editor = e;
        for (int b = 0; b < int(f->Editors(e).Buttons.size()); ++b)
            if (Rect_Boton(f, e, b).contains(P)) {
                h.Zona = tInfoHitTestVG::Boton;
                h.Button = b;
            }
    }
    return h;
}

bool tVerticalGrid::Pulsar_Boton(tFilaVerticalGrid* Fila, int Editor, int Boton) {
    if (!Fila || !Fila->Visible() || Editor < 0 || Editor >= Fila->EditorCount()) return false;
    tEditorVG& e = Fila->Editors(Editor);
    if (Boton < 0 || Boton >= int(e.Buttons.size()) || !e.Buttons[size_t(Boton)].Enabled || !e.OnButtonClick) return false;
    e.OnButtonClick(*Fila, Editor, Boton);
    return true;
}

bool tVerticalGrid::eventFilter(QObject* O, QEvent* E) {
    // A font given the view itself, or a scroll bar taking part of the pane, moves the captions' room.
    if ((O == m_vista && E->type() == QEvent::FontChange) || (O == m_vista->viewport() && E->type() == QEvent::Resize))
        Ajustar_Cabecera();
    if (O == m_vista->viewport() && E->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(E);
        if (m->button() == Qt::LeftButton) {
            const tInfoHitTestVG h = HitTest(m_vista->viewport()->mapTo(this, m->position().toPoint()));
            if (h.Zona == tInfoHitTestVG::Boton) {
                Pulsar_Boton(h.Row, h.Editor, h.Button);
                return true;
            }
        }
    }
    return QWidget::eventFilter(O, E);
}

// ---------------------------------------------------------------------------------------------
QString tVerticalGrid::Guardar_Layout() const {
    QJsonObject o;
    o[QStringLiteral("version")] = 1;
    o[QStringLiteral("kind")] = QStringLiteral("verticalgrid");
    o[QStringLiteral("rowHeaderWidth")] = m_ancho_cabecera;
    o[QStringLiteral("valueWidth")] = m_ancho_valor;
    QJsonArray filas;
    for (const tFilaVerticalGrid* f : m_todas) {
        if (f->ChildCount() == 0) continue;
        QJsonObject j;
        j[QStringLiteral("name")] = f->objectName();
        j[QStringLiteral("expanded")] = f->Expanded();
        filas.append(j);
    }
    o[QStringLiteral("rows")] = filas;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool tVerticalGrid::Restaurar_Layout(const QString& Texto) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(Texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("kind")).toString() != QLatin1String("verticalgrid")) return false;
    const int cabecera = o.value(QStringLiteral("rowHeaderWidth")).toInt(m_ancho_cabecera);
    const int valor = o.value(QStringLiteral("valueWidth")).toInt(m_ancho_valor);
    if (cabecera < 0 || valor < 0) return false;
    std::vector<std::pair<tFilaVerticalGrid*, bool>> expandidas;
    for (const QJsonValue& v : o.value(QStringLiteral("rows")).toArray()) {
        if (!v.isObject()) return false;
        if (tFilaVerticalGrid* f = RowByName(v.toObject().value(QStringLiteral("name")).toString()))
            expandidas.push_back({f, v.toObject().value(QStringLiteral("expanded")).toBool(true)});
    }
    m_ancho_cabecera = std::max(cabecera, 20);
    m_ancho_valor = std::max(valor, 20);
    for (auto& [f, e] : expandidas) f->m_expandido = e;
    Aplicar_Todo();
    return true;
}
