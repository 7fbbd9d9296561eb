// The undo and redo list of the spreadsheet editor.
#include "documents/EditarHojaCalcHistoria.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The footer is set apart from the actions by its height.
constexpr int kAltoPieExtra = 10;
}  // namespace

// The direction is fixed for the list's life and decides the object name and the words
// Marcar_Hasta puts in the footer. Llenar supplies the lines, the mouse and key handlers move the
// mark, and Elegir turns the final choice into a signal.
tListaHistoriaHoja::tListaHistoriaHoja(bool Deshacer, QWidget* Padre) : QListWidget(Padre), m_deshacer(Deshacer) {
    setObjectName(Deshacer ? QStringLiteral("lstUndo") : QStringLiteral("lstRedo"));
    // Without tracking, Qt sends move events only while a button is held, and pointing alone would
    // mark nothing.
    setMouseTracking(true);
    // The marking is ours (every line above the pointer); the view only shows it.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
}

void tListaHistoriaHoja::Llenar(const QStringList& Acciones) {
    clear();
    // The footer is not counted, so it sits at row m_lineas, which is where Pie() looks for it.
    m_lineas = int(Acciones.size());
    m_marcadas = 0;
    const int alto = fontMetrics().height() + 4;
    int ancho = fontMetrics().horizontalAdvance(QStringLiteral("Undo 100 actions")) + 16;
    for (const QString& a : Acciones) ancho = std::max(ancho, fontMetrics().horizontalAdvance(a + QString(16, QLatin1Char(' '))) + 16);
    for (const QString& a : Acciones) {
        auto* linea = new QListWidgetItem(a + QString(16, QLatin1Char(' ')), this);
        linea->setSizeHint(QSize(ancho, alto));
    }
    if (m_lineas > 0) {
        auto* pie = new QListWidgetItem(QStringLiteral("Cancel"), this);
        // Enabled but not selectable: the footer can be pointed at and clicked, yet is never
        // marked as an action.
        pie->setFlags(Qt::ItemIsEnabled);
        pie->setTextAlignment(Qt::AlignCenter);
        pie->setSizeHint(QSize(ancho, alto + kAltoPieExtra));
    }
    // Comes after the footer exists, because it also writes the footer's text.
    Marcar_Hasta(-1);
    updateGeometry();
}

// With Linea 2 the rows 0 to 2 are selected, m_marcadas becomes 3 and the footer reads "Undo 3
// actions". The footer's own row equals m_lineas, so it clears the mark.
void tListaHistoriaHoja::Marcar_Hasta(int Linea) {
    if (Linea >= m_lineas) Linea = -1;
    m_marcadas = Linea + 1;
    if (Linea < 0) {
        selectionModel()->clearSelection();
    } else {
        selectionModel()->select(QItemSelection(model()->index(0, 0), model()->index(Linea, 0)),
                                 QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex(model()->index(Linea, 0), QItemSelectionModel::NoUpdate);
    }
    if (QListWidgetItem* pie = Pie())
        pie->setText(Linea < 0 ? QStringLiteral("Cancel")
                               : (m_deshacer ? QStringLiteral("Undo %1 actions") : QStringLiteral("Redo %1 actions"))
                                     .arg(Linea + 1));
}

void tListaHistoriaHoja::Elegir(int Linea) {
    if (Linea >= 0 && Linea < m_lineas)
        Q_EMIT Elegidas(Linea + 1);
    else
        Q_EMIT Cerrar();
}

// The sum of the lines' heights, footer included, so the drop-down can show them without the
// scroll bars turned off above.
QSize tListaHistoriaHoja::sizeHint() const {
    int ancho = 0, alto = 0;
    for (int i = 0; i < count(); ++i) {
        const QSize s = item(i)->sizeHint();
        ancho = std::max(ancho, s.width());
        alto += s.height();
    }
    return QSize(ancho, alto) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void tListaHistoriaHoja::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    Marcar_Hasta(i.isValid() ? i.row() : -1);
}

void tListaHistoriaHoja::mousePressEvent(QMouseEvent* e) {
    // the choice is made on release, as in a menu; a press must not toggle lines
    e->accept();
}

void tListaHistoriaHoja::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex i = indexAt(e->position().toPoint());
    // A release below the last line does nothing, while one on the footer closes the list through
    // Elegir.
    if (i.isValid()) Elegir(i.row());
}

void tListaHistoriaHoja::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void tListaHistoriaHoja::leaveEvent(QEvent* e) {
    Marcar_Hasta(-1);
    QListWidget::leaveEvent(e);
}

void tListaHistoriaHoja::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        // m_marcadas is also the index of the first unmarked line. With 3 marked, Down passes row
        // 3 and marks four; Up passes row 1 and marks two.
        case Qt::Key_Down: Marcar_Hasta(std::min(m_marcadas, m_lineas - 1)); break;
        case Qt::Key_Up: Marcar_Hasta(m_marcadas - 2); break;
        case Qt::Key_Return: case Qt::Key_Enter: Elegir(m_marcadas - 1); break;
        case Qt::Key_Escape: Q_EMIT Cerrar(); break;
        default: QListWidget::keyPressEvent(e); return;
    }
    e->accept();
}
