// Up and down arrows beside a drop-down list.
#include "shell/ComboUpDn.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBLookupComboBox.h"

#include <QComboBox>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

tComboUpDn::tComboUpDn(QWidget* Padre) : QWidget(Padre) {
    setObjectName(QStringLiteral("ComboUpDn"));
    BtnArriba = new QToolButton(this);
    BtnArriba->setObjectName(QStringLiteral("BtnArriba"));
    BtnArriba->setArrowType(Qt::UpArrow);
    BtnAbajo = new QToolButton(this);
    BtnAbajo->setObjectName(QStringLiteral("BtnAbajo"));
    BtnAbajo->setArrowType(Qt::DownArrow);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QToolButton* b : {BtnArriba, BtnAbajo}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Each arrow half the combo's height, however small: the pair never stands taller than
        // the list it steps through.
        b->setMinimumSize(17, 1);
        b->setFixedWidth(17);
        l->addWidget(b);
    }
    setFixedWidth(17);
    connect(BtnArriba, &QToolButton::clicked, this, &tComboUpDn::Anterior);
    connect(BtnAbajo, &QToolButton::clicked, this, &tComboUpDn::Siguiente);
    setEnabled(false);
}

void tComboUpDn::SetAssociate(QComboBox* Combo) {
    m_asociado = Combo;
    m_colocado = false;
    setEnabled(Combo != nullptr);
    if (Combo) setFixedHeight(Combo->sizeHint().height());
    if (isVisible()) Colocar();
}

void tComboUpDn::showEvent(QShowEvent* E) {
    QWidget::showEvent(E);
    // As tall as the combo beside it, at whatever font it is shown.
    if (m_asociado) setFixedHeight(m_asociado->sizeHint().height());
    Colocar();
}

void tComboUpDn::Colocar() {
    if (m_colocado || !m_asociado || m_asociado->parentWidget() != parentWidget()) return;
    m_colocado = true;
    // Arrows a layout places stay where the layout puts them.
    if (parentWidget() && parentWidget()->layout() && parentWidget()->layout()->indexOf(this) >= 0) return;
    const QRect r = m_asociado->geometry();
    setFixedHeight(r.height());
    setGeometry(r.left() + r.width() + 2, r.top(), width(), r.height());
}

void tComboUpDn::Siguiente() { Paso(true); }
void tComboUpDn::Anterior() { Paso(false); }

void tComboUpDn::Paso(bool Abajo) {
    QComboBox* c = m_asociado;
    if (!c) return;
    if (auto* lu = qobject_cast<tDBLookupComboBox*>(c)) {
        tDataset* d = lu->ListDataSet();
        if (!d || !d->Active()) return;
        const QString campo = lu->ListField().section(QLatin1Char(';'), 0, 0);
        const QString texto = lu->Texto_Mostrado();
        if (!texto.isEmpty()) {
            // The list's cursor goes to the row shown, then one step.
            if (d->FieldByName(campo).AsString() != texto && !d->Locate(campo, QVariantList{QVariant(texto)})) return;
            if (Abajo) {
                d->Next();
                if (d->Eof()) return;
            } else {
                d->Prior();
                if (d->Bof()) return;
            }
        } else {
            if (!Abajo || d->IsEmpty()) return;
            d->First();
        }
        if (!lu->SetKeyValue(d->FieldByName(lu->KeyField()).Value())) return;
        Q_EMIT lu->activated(lu->currentIndex());
        return;
    }
    if (!c->isEnabled() || !c->isVisible()) return;
    // A combo that reads its list only when needed reads it now, to step from its record.
    if (c->metaObject()->indexOfMethod("Asegurar_Lista()") >= 0) QMetaObject::invokeMethod(c, "Asegurar_Lista");
    const int i = c->currentIndex();
    int nuevo = i;
    if (Abajo)
        nuevo = i < 0 ? (c->count() > 0 ? 0 : -1) : (i < c->count() - 1 ? i + 1 : i);
    else if (i > 0)
        nuevo = i - 1;
    if (nuevo == i) return;
    c->setCurrentIndex(nuevo);
    // The list window refilters exactly as when the user picks the entry.
    Q_EMIT c->activated(nuevo);
}
