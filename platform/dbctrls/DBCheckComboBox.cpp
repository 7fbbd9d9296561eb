// The data-aware check combo.
#include "platform/dbctrls/DBCheckComboBox.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

// Binds a list of ticks to an integer mask through tEnlaceDatos. Cargar turns the field's value
// into ticks; a click or the space bar in the open list goes through eventFilter to Marcar, which
// offers the new mask to the field and changes the ticks only once it is accepted. The ticks live
// in the model's check-state role, where Mascara and Texto_Mostrado read them back.
tDBCheckComboBox::tDBCheckComboBox(QWidget* Padre) : QComboBox(Padre), m_enlace(new tEnlaceDatos(this)) {
    setModel(new QStandardItemModel(this));
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBCheckComboBox::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this] { setEnabled(m_enlace->Editable()); });
    // A click on an item ticks it and keeps the list open for the next one.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    setEnabled(false);
}

void tDBCheckComboBox::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBCheckComboBox::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBCheckComboBox::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

void tDBCheckComboBox::Poner_Elementos(const QStringList& Textos) {
    auto* m = static_cast<QStandardItemModel*>(model());
    m->clear();
    for (const QString& t : Textos) {
        auto* e = new QStandardItem(t);
        e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        e->setData(Qt::Unchecked, Qt::CheckStateRole);
        m->appendRow(e);
    }
    // The new items start unticked, so the field's mask is applied to them again.
    Cargar();
}

bool tDBCheckComboBox::Marcado(int Indice) const {
    const QStandardItem* e = static_cast<QStandardItemModel*>(model())->item(Indice);
    return e && e->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

qint64 tDBCheckComboBox::Mascara() const {
    qint64 r = 0;
    // Bit 62 is the last one used, which keeps the mask from going negative. Items 0 and 2 ticked
    // give 1 | 4 = 5.
    for (int i = 0; i < count() && i < 63; ++i)
        if (Marcado(i)) r |= qint64(1) << i;
    return r;
}

void tDBCheckComboBox::Poner_Mascara(qint64 Mascara) {
    auto* m = static_cast<QStandardItemModel*>(model());
    m_cargando = true;
    for (int i = 0; i < m->rowCount(); ++i)
        m->item(i)->setData(i < 63 && (Mascara >> i) & 1 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    m_cargando = false;
    update();
}

void tDBCheckComboBox::Marcar(int Indice, bool Marcado_) {
    if (Indice < 0 || Indice >= count()) return;
    qint64 mascara = Mascara();
    // From mask 5, ticking item 1 gives 5 | 2 = 7, and unticking item 0 gives 5 & ~1 = 4.
    mascara = Marcado_ ? (mascara | (qint64(1) << Indice)) : (mascara & ~(qint64(1) << Indice));
    if (!m_enlace->Escribir(mascara)) {
        Cargar();
        return;
    }
    Poner_Mascara(mascara);
    Q_EMIT Cambiado();
}

void tDBCheckComboBox::Cargar() {
    tCampo* c = m_enlace->Field();
    Poner_Mascara(c && !c->IsNull() ? c->AsInteger() : 0);
}

QString tDBCheckComboBox::Texto_Mostrado() const {
    QStringList r;
    for (int i = 0; i < count(); ++i)
        if (Marcado(i)) r << itemText(i);
    return r.isEmpty() ? QStringLiteral(" ") : r.join(QLatin1Char(','));
}

void tDBCheckComboBox::paintEvent(QPaintEvent*) {
    QStylePainter pintor(this);
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    // The base class would paint the current item, which says nothing about the ticks, so its text
    // is replaced and its icon dropped before drawing.
    opcion.currentText = Texto_Mostrado();
    opcion.currentIcon = QIcon();
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcion);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcion);
}

bool tDBCheckComboBox::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == view()->viewport() && Evento->type() == QEvent::MouseButtonRelease) {
        const QModelIndex i = view()->indexAt(static_cast<QMouseEvent*>(Evento)->pos());
        if (i.isValid()) Marcar(i.row(), !Marcado(i.row()));
        // The release is consumed even when it falls on no item; passed on, it would let the combo
        // choose an item and close the list.
        return true;
    }
    if (Objeto == view() && Evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(Evento)->key();
        // These keys tick the current item and go no further; other keys keep their usual effect
        // in the list.
        if (k == Qt::Key_Space || k == Qt::Key_Select) {
            const QModelIndex i = view()->currentIndex();
            if (i.isValid()) Marcar(i.row(), !Marcado(i.row()));
            return true;
        }
    }
    return QComboBox::eventFilter(Objeto, Evento);
}
