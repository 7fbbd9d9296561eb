// The uniform look of the dialogs.
#include "shell/UtilSistemaEstilo.h"

#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "base/Avisos.h"
#include "base/InfoFuente.h"
#include "shell/UtilSistemaEntrada.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>
#include <cmath>

// Styles dialogs by changing the palettes, fonts, frames and enabled state of their widgets, and
// draws the gradients and the unfocused selections. The group routines walk a container child by
// child: they act on editors, combos and other single controls and go down into plain panels.
// Colours travel as 0x00BBGGRR integers and become QColor only when painted or put in a palette.
// The settings object returned here is shared and created on first use; the toolbar and list
// drawing read it at each paint, but a grid copies its colour once, so settings must be filled in
// before grids are prepared.
tAjustesEstilo& Ajustes_Estilo() {
    static tAjustesEstilo ajustes;
    return ajustes;
}

// Modes outside 0 and 2, negative ones included, give the editable colour. Only Colorear_Controles
// asks for this colour; Habilitar_Edicion_Control picks its own for modes 0 and 1, so mode 2's
// colour never comes from there.
uint32_t UtilSistema::Color_Modo_Edicion(int Modo) {
    switch (Modo) {
        case 0: return COLOR_SOLO_LECTURA;
        case 2: return COLOR_MODO_2;
        default: return COLOR_EDITABLE;
    }
}

namespace {
// Direct children only: each walker decides for itself whether to go down a level. A recursive
// search would also return the line edit inside an editable combo or spin box.
QList<QWidget*> Hijos(QWidget* W) { return W->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }

bool Es_Edicion(QWidget* W) {
    return qobject_cast<QLineEdit*>(W) || qobject_cast<QTextEdit*>(W) || qobject_cast<QPlainTextEdit*>(W) ||
           qobject_cast<QAbstractSpinBox*>(W);
}
bool Es_Combo(QWidget* W) { return qobject_cast<QComboBox*>(W) != nullptr; }
// Controls that are one control to the user though Qt builds them of child widgets.
bool Es_Hoja(QWidget* W) {
    // The walkers stop at these widgets. If a combo or item view were missing here, its inner
    // viewport, editor or scroll bars would be treated as separate controls.
    return Es_Edicion(W) || Es_Combo(W) || qobject_cast<QAbstractItemView*>(W) || qobject_cast<QAbstractButton*>(W) ||
           qobject_cast<QAbstractSlider*>(W) || qobject_cast<QLabel*>(W);
}

// The data-aware casts come first, so that a control which is also a plain Qt editor gets its own
// SetReadOnly and not the Qt one. Other widgets are left as they are.
void Poner_Solo_Lectura(QWidget* W, bool Solo_Lectura) {
    // A data-aware control's own setting; its record's state decides the rest.
    if (auto* e = qobject_cast<tDBEdit*>(W)) e->SetReadOnly(Solo_Lectura);
    else if (auto* m = qobject_cast<tDBMemo*>(W)) m->SetReadOnly(Solo_Lectura);
    else if (auto* e = qobject_cast<QLineEdit*>(W)) e->setReadOnly(Solo_Lectura);
    else if (auto* t = qobject_cast<QTextEdit*>(W)) t->setReadOnly(Solo_Lectura);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(W)) p->setReadOnly(Solo_Lectura);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(W)) s->setReadOnly(Solo_Lectura);
}

// QLineEdit and QAbstractSpinBox are not QFrames and have a frame switch of their own; the text
// editors are reached through QFrame. Undoing the flat look gives those a StyledPanel, whatever
// shape they had before.
void Poner_Plano(QWidget* W, bool Plano) {
    if (auto* e = qobject_cast<QLineEdit*>(W)) e->setFrame(!Plano);
    else if (auto* f = qobject_cast<QFrame*>(W)) f->setFrameShape(Plano ? QFrame::NoFrame : QFrame::StyledPanel);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(W)) s->setFrame(!Plano);
}
}  // namespace

// Recolours without touching the read-only or enabled state. Item views are coloured too, while
// buttons, sliders and labels are leaves and keep their colours.
void Colorear_Controles(QWidget* Contenedor, int Modo) {
    if (!Contenedor) return;
    const QColor color = Color_De_Windows(UtilSistema::Color_Modo_Edicion(Modo));
    for (QWidget* w : Hijos(Contenedor)) {
        if (Es_Edicion(w) || Es_Combo(w) || qobject_cast<QAbstractItemView*>(w))
            Poner_Color_Control(w, color);
        else if (!Es_Hoja(w))
            Colorear_Controles(w, Modo);
    }
}

void Habilitar_Edicion_Control(QWidget* Control, int Modo, bool Plano) {
    if (!Control) return;
    // An edit in any other mode keeps its read-only state, frame, colour and focus policy, whereas
    // the combo rule at the end applies in every mode: mode 2 leaves an edit alone and disables a
    // combo.
    if (Es_Edicion(Control) && (Modo == 0 || Modo == 1)) {
        const bool lectura = Modo == 0;
        Poner_Solo_Lectura(Control, lectura);
        // Without Plano the frame is not touched at all, so a control made flat in mode 0 gets its
        // frame back only if mode 1 is also set with Plano.
        if (Plano) Poner_Plano(Control, lectura);
        Poner_Color_Control(Control, Color_De_Windows(lectura ? COLOR_SOLO_LECTURA : COLOR_EDITABLE));
        // ClickFocus takes the read-only edit out of the tab order but still lets the user click
        // into it to select and copy text.
        Control->setFocusPolicy(lectura ? Qt::ClickFocus : Qt::StrongFocus);
    }
    // Drop-down lists have no read-only state of their own: they are usable only when editing.
    if (Es_Combo(Control)) Control->setEnabled(Modo == 1);
}

// Grids and lists are leaves but neither edits nor combos, so this walk passes them by, unlike
// Colorear_Controles.
void Habilitar_Edicion_Controles(QWidget* Contenedor, int Modo, bool Plano) {
    if (!Contenedor) return;
    for (QWidget* w : Hijos(Contenedor)) {
        if (Es_Edicion(w) || Es_Combo(w))
            Habilitar_Edicion_Control(w, Modo, Plano);
        else if (!Es_Hoja(w))
            Habilitar_Edicion_Controles(w, Modo, Plano);
    }
}

void Habilitar_Controles_Pagina(QWidget* Contenedor, bool Habilitar) {
    if (!Contenedor) return;
    // Going through the pages by index leaves out the tab bar, whose scroll buttons would
    // otherwise be disabled with the rest, and the user can still change page.
    if (auto* t = qobject_cast<QTabWidget*>(Contenedor)) {
        for (int i = 0; i < t->count(); ++i) Habilitar_Controles_Pagina(t->widget(i), Habilitar);
        return;
    }
    for (QWidget* w : Hijos(Contenedor)) {
        if (qobject_cast<QTabWidget*>(w)) {
            Habilitar_Controles_Pagina(w, Habilitar);
            continue;
        }
        // What shows data stays readable and scrollable.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<QTableView*>(w) || qobject_cast<tDBLookupComboBox*>(w))
            continue;
        if (!Es_Hoja(w)) {
            // Panels are walked, never changed themselves.
            Habilitar_Controles_Pagina(w, Habilitar);
            continue;
        }
        // What gets here is a leaf outside the exceptions above: buttons, sliders, spin boxes,
        // combos that are not lookup boxes, and item views that are not table views.
        w->setEnabled(Habilitar);
    }
}

// Showing also enables, so a component that was disabled for another reason must be disabled again
// after this call. A null pointer or an object of another kind is ignored, because both casts
// fail.
void Mostrar_Componente(QObject* Componente, bool Visible) {
    if (auto* a = qobject_cast<QAction*>(Componente)) {
        a->setVisible(Visible);
        a->setEnabled(Visible);
    } else if (auto* w = qobject_cast<QWidget*>(Componente)) {
        w->setVisible(Visible);
        w->setEnabled(Visible);
    }
}

void Colorear_Panel(QWidget* Panel, int Estilo) {
    if (!Panel) return;
    // Keeps the index within the two-entry table; another style skips the colours and still gets
    // the bold font. In style 0 the font value 0x800000 has 0x80 in the blue byte, so it is dark
    // blue, not dark red.
    if (Estilo == 0 || Estilo == 1) {
        QPalette p = Panel->palette();
        p.setColor(QPalette::Window, Color_De_Windows(ESTILOS_PANEL[Estilo].Fondo));
        p.setColor(QPalette::WindowText, Color_De_Windows(ESTILOS_PANEL[Estilo].Fuente));
        Panel->setPalette(p);
        // A child widget normally lets its parent's background show through; without this the
        // Window colour just set might not be painted.
        Panel->setAutoFillBackground(true);
    }
    QFont f = Panel->font();
    f.setBold(true);
    Panel->setFont(f);
}

void Resaltar_Fuente(QWidget* Control, bool Negrita, uint32_t Color) {
    if (!Control) return;
    // False leaves the weight as it is; it does not take bold away from a control highlighted
    // earlier.
    if (Negrita) {
        QFont f = Control->font();
        f.setBold(true);
        Control->setFont(f);
    }
    if (Color != CLR_NINGUNO) {
        // Labels draw with WindowText, buttons with ButtonText and edits or lists with Text, so
        // setting the three lets one call serve these kinds of control.
        QPalette p = Control->palette();
        p.setColor(QPalette::WindowText, Color_De_Windows(Color));
        p.setColor(QPalette::ButtonText, Color_De_Windows(Color));
        p.setColor(QPalette::Text, Color_De_Windows(Color));
        Control->setPalette(p);
    }
}

uint32_t Oscurecer_Color(uint32_t Color, int Porcentaje) {
    int p = Porcentaje == 0 ? PORCENTAJE_OSCURECER : Porcentaje;
    // A negative percentage becomes 1 and one of 100 or more becomes 99, so the result is never
    // the full black of 100 percent.
    p = std::clamp(p, 1, 99);
    uint32_t r = 0;
    for (int i = 0; i < 3; ++i) {
        const int byte = int((Color >> (8 * i)) & 0xFF);
        // Integer arithmetic keeps the rounding exact. With 20 percent, 0xF4 is 244 x 80 = 19520,
        // which gives 195, or 0xC3. With 10 percent, 5 gives 450 and stays at 4, while 15 gives
        // 1350 and goes from the odd 13 up to 14.
        const int x = byte * (100 - p);
        int q = x / 100;
        const int resto = x % 100;
        if (resto > 50 || (resto == 50 && (q & 1))) ++q;  // halves to even
        r |= uint32_t(std::clamp(q, 0, 255)) << (8 * i);
    }
    return r;
}

std::vector<tBandaDegradado> Bandas_Degradado(uint32_t Color_Desde, uint32_t Color_Hasta, int Bandas,
                                              const QRect& Rectangulo, bool Horizontal) {
    const int n_bandas = Bandas <= 0 ? 1 : Bandas;
    // Windows' Round: halves to even, as the default floating-point rounding does.
    auto redondo = [](double x) { return int(std::nearbyint(x)); };
    const double tamano = double(Horizontal ? Rectangulo.width() : Rectangulo.height()) / n_bandas;
    std::vector<tBandaDegradado> r;
    r.reserve(size_t(n_bandas));
    for (int n = 0; n < n_bandas; ++n) {
        uint32_t color = 0;
        for (int i = 0; i < 3; ++i) {
            const int desde = int((Color_Desde >> (8 * i)) & 0xFF), hasta = int((Color_Hasta >> (8 * i)) & 0xFF);
            // Dividing by the number of bands, not by one less, means the last band stops short of
            // Color_Hasta: four bands from 0 to 100 get 0, 25, 50 and 75. The difference may be
            // negative, so a gradient can also get darker.
            const int delta = redondo(double(n) * (hasta - desde) / n_bandas);
            color |= uint32_t(std::clamp(desde + delta, 0, 255)) << (8 * i);
        }
        // Each start is rounded from the exact product, so rounding errors do not add up along the
        // gradient. Ten pixels in four bands give a size of 2.5, starts 0, 2, 5 and 8 and a length
        // of 3, which leaves no gap.
        const int inicio = redondo(n * tamano);
        const int largo = redondo(tamano) + 1;
        const QRect banda = Horizontal ? QRect(Rectangulo.left() + inicio, Rectangulo.top(), largo, Rectangulo.height())
                                       : QRect(Rectangulo.left(), Rectangulo.top() + inicio, Rectangulo.width(), largo);
        r.push_back({banda, color});
    }
    return r;
}

// Bands are filled in order, so where two overlap the later colour stays. The painter's state is
// given back as it was received.
void Pintar_Degradado(QPainter& Lienzo, uint32_t Color_Desde, uint32_t Color_Hasta, int Bandas,
                      const QRect& Rectangulo, bool Horizontal) {
    Lienzo.save();
    Lienzo.setPen(Qt::NoPen);
    for (const tBandaDegradado& b : Bandas_Degradado(Color_Desde, Color_Hasta, Bandas, Rectangulo, Horizontal))
        Lienzo.fillRect(b.Rectangulo, Color_De_Windows(b.Color));
    Lienzo.restore();
}

namespace {
// Paints a toolbar's background; its buttons are child widgets and paint themselves on top.
class tDibujoToolbar : public QObject {
   public:
    // The toolbar is the parent, so the filter is destroyed together with it and m_toolbar does
    // not outlive its object.
    explicit tDibujoToolbar(QToolBar* Toolbar) : QObject(Toolbar), m_toolbar(Toolbar) {
        setObjectName(QStringLiteral("DibujoToolbar"));
        Toolbar->installEventFilter(this);
    }

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        // Returning false lets the toolbar paint itself normally. The setting is read at each
        // paint, so a change shows at the next repaint without assigning anything again.
        if (Objeto != m_toolbar || Evento->type() != QEvent::Paint || !Ajustes_Estilo().Degradado_Toolbar)
            return false;
        QPainter p(m_toolbar);
        const QRect r = m_toolbar->rect();
        constexpr uint32_t desde = 0xF4F4F4;
        // One band per pixel: across a toolbar docked at a side, down any other.
        const bool lateral = m_toolbar->orientation() == Qt::Vertical;
        Pintar_Degradado(p, desde, Oscurecer_Color(desde, 0), lateral ? r.width() : r.height(), r, lateral);
        // The paint event is swallowed below, so the toolbar does not draw its own drag handle; a
        // movable one needs it drawn here, over the gradient.
        if (m_toolbar->isMovable()) {
            QStyleOptionToolBar opcion;
            opcion.initFrom(m_toolbar);
            opcion.state |= m_toolbar->orientation() == Qt::Horizontal ? QStyle::State_Horizontal : QStyle::State_None;
            const int ancho = m_toolbar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, &opcion, m_toolbar);
            opcion.rect = m_toolbar->orientation() == Qt::Horizontal ? QRect(r.left(), r.top(), ancho, r.height())
                                                                     : QRect(r.left(), r.top(), r.width(), ancho);
            m_toolbar->style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opcion, &p, m_toolbar);
        }
        return true;
    }

   private:
    QToolBar* m_toolbar;
};

// The selected items of a list without the focus in the unfocused selection colour, white text.
class tDibujoLista : public QStyledItemDelegate {
   public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Lienzo, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override {
        const auto* vista = qobject_cast<const QAbstractItemView*>(Opcion.widget);
        // Anything but a selected item in a view without the focus keeps the standard drawing; an
        // option that carries no view counts as standard too.
        if (!(Opcion.state & QStyle::State_Selected) || !vista || vista->hasFocus()) {
            QStyledItemDelegate::paint(Lienzo, Opcion, Indice);
            return;
        }
        Lienzo->save();
        Lienzo->fillRect(Opcion.rect, Color_De_Windows(Ajustes_Estilo().Color_Seleccion_Sin_Foco));
        Lienzo->setPen(Qt::white);
        Lienzo->setFont(Opcion.font);
        Lienzo->drawText(Opcion.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         Indice.data(Qt::DisplayRole).toString());
        Lienzo->restore();
    }
};
}  // namespace

void Asignar_Degradado_Toolbar(QToolBar* Toolbar, bool Avisar_Si_Asignado) {
    if (!Toolbar) return;
    // Done before the check, so a toolbar that keeps its own drawing loses its margins as well.
    Toolbar->setContentsMargins(0, 0, 0, 0);
    // The property is the mark of a toolbar that already has its drawing, set here or by the code
    // that draws it; it also stops a second call from installing another filter.
    if (Toolbar->property("OnCustomDraw").toBool()) {
        if (Avisar_Si_Asignado)
            Avisar(QString(), QStringLiteral("Error: %1.OnCustomDraw is already assigned").arg(Toolbar->objectName()),
                   taAdvertencia);
        return;
    }
    Toolbar->setProperty("OnCustomDraw", true);
    new tDibujoToolbar(Toolbar);
    Toolbar->update();
}

void Asignar_Dibujo_Lista(QListView* Lista) {
    if (!Lista) return;
    // A view's own delegate is a plain styled one; anything else is the dialog's drawing.
    QAbstractItemDelegate* actual = Lista->itemDelegate();
    if (actual && actual->metaObject() != &QStyledItemDelegate::staticMetaObject) {
        Avisar(QString(),
               QStringLiteral("The event \"%1\" is already assigned to the control \"%2\"")
                   .arg(QStringLiteral("OnDrawItem"), Lista->objectName()),
               taError);
        return;
    }
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and frees
    // it.
    Lista->setItemDelegate(new tDibujoLista(Lista));
}

void Asignar_Dibujo_DBGrid(QAbstractItemView* Grid) {
    if (!Grid || Grid->property("OnDrawColumnCell").toBool()) return;
    Grid->setProperty("OnDrawColumnCell", true);
    // The grid draws its cells itself; without the focus its selection takes this colour.
    QPalette p = Grid->palette();
    // Item views without the focus draw with the Inactive colour group, so the focused selection
    // keeps its usual colours. The setting is copied at this moment; later changes do not reach
    // this grid, as the property above turns further calls away.
    p.setColor(QPalette::Inactive, QPalette::Highlight, Color_De_Windows(Ajustes_Estilo().Color_Seleccion_Sin_Foco));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    Grid->setPalette(p);
}

void Preparar_DBGrid(QTableView* Grid) {
    if (!Grid || Grid->property("OnColumnMoved").toBool()) return;
    Grid->setProperty("OnColumnMoved", true);
    QHeaderView* cabecera = Grid->horizontalHeader();
    QObject::connect(cabecera, &QHeaderView::sectionMoved, Grid, [cabecera](int, int Desde, int Hasta) {
        // Moving the section back would emit sectionMoved again and call this same function
        // without end. A column dragged from position 1 to 3 is moved from 3 back to 1.
        const QSignalBlocker bloqueo(cabecera);
        cabecera->moveSection(Hasta, Desde);
    });
}

tPosicionesBotones Posiciones_Centrar_Botones(int Ancho_Panel, int Izquierdo_Left, int Izquierdo_Ancho,
                                              int Derecho_Left, int Derecho_Ancho) {
    // With a panel of 300 and buttons 80 wide at 20 and 110, the gap is 10 and the free width 130,
    // so they go to 65 and 155 with 65 left on each side. In a panel too narrow for both, the left
    // position turns negative and the gap is still kept.
    const int hueco = Derecho_Left - (Izquierdo_Left + Izquierdo_Ancho);
    const int libre = Ancho_Panel - Izquierdo_Ancho - hueco - Derecho_Ancho;
    const int izquierdo = libre / 2;  // truncates toward zero, as the design's div
    return {izquierdo, izquierdo + Izquierdo_Ancho + hueco};
}

// The gap is measured from where the buttons stand now, so calling this at each resize keeps the
// designed distance. Their heights in the panel do not change.
void Centrar_Botones(QWidget* Panel, QWidget* Izquierdo, QWidget* Derecho) {
    if (!Panel || !Izquierdo || !Derecho) return;
    const tPosicionesBotones p = Posiciones_Centrar_Botones(Panel->contentsRect().width(), Izquierdo->x(),
                                                            Izquierdo->width(), Derecho->x(), Derecho->width());
    Izquierdo->move(p.Izquierdo, Izquierdo->y());
    Derecho->move(p.Derecho, Derecho->y());
}

void Reajustar_Formulario(QWidget* Formulario) {
    if (!Formulario || !Formulario->parentWidget()) return;
    // A window that fills its parent's layout lays its contents out again at its new size.
    Formulario->updateGeometry();
    // The parent goes first because its layout gives the window its new size, which the window's
    // own layout then shares out.
    if (QLayout* l = Formulario->parentWidget()->layout()) l->activate();
    if (QLayout* l = Formulario->layout()) l->activate();
}
