// The filter bar of a plain list window.
#include "catalogues/common/FiltrosLista.h"

#include "shell/FormComun.h"
#include "shell/ListasImagenesComunes.h"

#include "catalogues/common/ComboFiltroLookup.h"
#include "base/Excepciones.h"
#include "platform/system/vista/IconoEstandar.h"
#include "shell/ComboUpDn.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/ImgComboBox.h"
#include "shell/UtilSistemaEntrada.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

// Builds a toolbar with a lookup combo and a state combo, and turns the user's actions on them
// into calls of m_aplicar. That routine receives no arguments, so a combo must hold its new value
// before it runs; Clave and Estado read the values back. Choices end in LookupClick or
// EstadoClick, which update the remove button and then apply; the remove buttons empty their combo
// first and join the same path, as do the keys caught in eventFilter. The constructor loads no
// state entries, so Preparar_Estados has to run before Restaurar, which otherwise ignores any
// state.
tFiltrosLista::tFiltrosLista(tFormMdi* Ventana, const tDefFiltrosLista& Def, std::function<void()> Aplicar)
    : QObject(Ventana), m_ventana(Ventana), m_estados(Def.Estados), m_aplicar(std::move(Aplicar)) {
    setObjectName(QStringLiteral("FiltrosLista"));
    Barra = new QToolBar(Ventana);
    Barra->setObjectName(QStringLiteral("ToolBarFiltros2"));
    auto etiqueta = [this](const QString& Nombre, const QString& Texto) {
        auto* l = new QLabel(Texto, Barra);
        l->setObjectName(Nombre);
        Barra->addWidget(l);
    };
    // Remove buttons start disabled, and eventFilter tests that same flag, so Backspace and Delete
    // also do nothing until a choice enables the button.
    auto suprimir = [this, Ventana](const QString& Nombre, const QString& Hint) {
        auto* b = new QToolButton(Barra);
        b->setObjectName(Nombre);
        // The same cross as the module windows' filter bars, kept once made: the style decodes
        // its picture again on every request, twice for every list window built.
        b->setIcon(Icono_Estandar(Ventana, QStyle::SP_DialogCloseButton));
        b->setToolTip(Hint);
        b->setAutoRaise(true);
        b->setEnabled(false);
        return b;
    };
    etiqueta(QStringLiteral("Lbl") + Def.Nombre, Def.Etiqueta);
    Lookup = new tComboFiltroLookup(Barra);
    Lookup->setObjectName(QStringLiteral("lu") + Def.Nombre);
    Lookup->setToolTip(Def.Hint);
    Lookup->setMinimumWidth(160);
    if (Def.Lista) Lookup->SetListSource(Def.Lista);
    Barra->addWidget(Lookup);
    UpDn1 = new tComboUpDn(Barra);
    UpDn1->setObjectName(QStringLiteral("tComboUpDn1"));
    UpDn1->SetAssociate(Lookup);
    Barra->addWidget(UpDn1);
    BtnSupLookup = suprimir(QStringLiteral("BtnSupFiltro") + Def.Nombre, Def.Hint_Suprimir);
    Barra->addWidget(BtnSupLookup);
    Barra->addSeparator();
    etiqueta(QStringLiteral("LblEstado"), QStringLiteral("Estado "));
    cbEstado = new TImgComboBox(Barra);
    cbEstado->setObjectName(QStringLiteral("cbEstado"));
    cbEstado->setToolTip(QStringLiteral("Filtrar registros por estado"));
    cbEstado->setMinimumWidth(180);
    if (!Def.Imagenes_Estados.isEmpty()) {
        auto* imagenes = new tListaImagenes(Lista_Imagenes_Comun(tListaComun::Estado)->Ancho(),
                                            Lista_Imagenes_Comun(tListaComun::Estado)->Alto(), cbEstado);
        // Position i must hold the picture of entry i, so the shared pictures are re-indexed: with
        // Imagenes_Estados = {4, 2}, entry 0 gets shared picture 4 and entry 1 gets picture 2.
        for (int i = 0; i < Def.Imagenes_Estados.size(); ++i)
            imagenes->Poner(i, Lista_Imagenes_Comun(tListaComun::Estado)->Imagen(Def.Imagenes_Estados[i]));
        cbEstado->SetImageList(imagenes);
    }
    Barra->addWidget(cbEstado);
    UpDn2 = new tComboUpDn(Barra);
    UpDn2->setObjectName(QStringLiteral("tComboUpDn2"));
    UpDn2->SetAssociate(cbEstado);
    Barra->addWidget(UpDn2);
    BtnSupEstado = suprimir(QStringLiteral("BtnSupFiltroEstado"), QStringLiteral("Suprimir el filtro de estado"));
    Barra->addWidget(BtnSupEstado);

    // Qt emits activated only for a choice by the user, not for setCurrentIndex. Code that changes
    // a combo itself, such as Restaurar or SupEstadoClick, therefore has to call the click handler
    // afterwards.
    connect(Lookup, qOverload<int>(&QComboBox::activated), this, [this] { Ejecutar_Protegido([this] { LookupClick(); }); });
    connect(cbEstado, qOverload<int>(&QComboBox::activated), this, [this] { Ejecutar_Protegido([this] { EstadoClick(); }); });
    connect(BtnSupLookup, &QToolButton::clicked, this, [this] { Ejecutar_Protegido([this] { SupLookupClick(); }); });
    connect(BtnSupEstado, &QToolButton::clicked, this, [this] { Ejecutar_Protegido([this] { SupEstadoClick(); }); });
    Lookup->installEventFilter(this);
    cbEstado->installEventFilter(this);
    Asignar_Intro_Combo(cbEstado);
}

// The text is tested first: an empty text gives -1 whatever KeyValue would return.
qint64 tFiltrosLista::Clave() const { return Lookup->currentText().isEmpty() ? -1 : Lookup->KeyValue(); }

int tFiltrosLista::Estado() const { return cbEstado->currentText().isEmpty() ? -1 : cbEstado->currentIndex(); }

void tFiltrosLista::Preparar_Estados() {
    // Entries are added only to an empty combo, so repeated calls don't duplicate them.
    if (cbEstado->count() == 0) cbEstado->addItems(m_estados);
    Marcar_Texto_Programa(cbEstado);
    // Qt selects the first entry when items go into an empty combo; without this reset the bar
    // would start filtered by state 0.
    cbEstado->setCurrentIndex(-1);
}

// Each restored choice applies the filters by itself, so restoring both runs m_aplicar twice, the
// first time before the state is set. Key 0 is valid and negative keys are skipped; with three
// entries, states 0 to 2 are accepted and -1 or 3 are ignored. When it returns false, m_aplicar
// has not run.
bool tFiltrosLista::Restaurar(qint64 Clave, int Estado) {
    bool puesto = false;
    if (Clave >= 0) {
        Lookup->SetKeyValue(Clave);
        LookupClick();
        puesto = true;
    }
    if (Estado >= 0 && Estado < cbEstado->count()) {
        cbEstado->setCurrentIndex(Estado);
        EstadoClick();
        puesto = true;
    }
    return puesto;
}

void tFiltrosLista::Cerrar_Listas() {
    Lookup->hidePopup();
    cbEstado->hidePopup();
}

void tFiltrosLista::LookupClick() {
    // Text without a valid key doesn't enable the button, yet the filters are applied either way.
    BtnSupLookup->setEnabled(!Lookup->currentText().isEmpty() && Lookup->KeyValue() >= 0);
    if (m_aplicar) m_aplicar();
}

void tFiltrosLista::EstadoClick() {
    // While the drop-down is open nothing is applied and the button keeps its state.
    if (cbEstado->Lista_Visible()) return;
    BtnSupEstado->setEnabled(!cbEstado->currentText().isEmpty());
    if (m_aplicar) m_aplicar();
}

void tFiltrosLista::SupLookupClick() {
    // A refusal leaves the combo, its button and the applied filter untouched.
    if (!m_ventana->Confirmar_Quitar_Filtros(false, false)) return;
    BtnSupLookup->setEnabled(false);
    // The key is cleared before LookupClick so that m_aplicar already finds no lookup filter.
    Lookup->SetKeyValue(-1);
    LookupClick();
}

void tFiltrosLista::SupEstadoClick() {
    if (!m_ventana->Confirmar_Quitar_Filtros(false, false)) return;
    BtnSupEstado->setEnabled(false);
    // Index -1 empties the text, so EstadoClick keeps the button disabled and Estado returns -1.
    cbEstado->setCurrentIndex(-1);
    EstadoClick();
}

bool tFiltrosLista::eventFilter(QObject* Objeto, QEvent* Evento) {
    if ((Objeto == Lookup || Objeto == cbEstado) && Evento->type() == QEvent::ShortcutOverride) {
        // Delete is also the window's "delete record" key, and Enter may be a command's: in a
        // filter combo these keys are the filter's, so they must reach it as key presses rather
        // than ask to delete the record the grid shows.
        auto* k = static_cast<QKeyEvent*>(Evento);
        // Enter is claimed for the lookup only; in the state combo it is left to other handling.
        const bool propia = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
                            (Objeto == Lookup && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter));
        // The keypad flag is masked out so that keypad Enter and Delete count as plain keys, while
        // Ctrl+Delete is not claimed here and stays available as a shortcut.
        if (propia && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            k->accept();
            return true;
        }
    }
    if ((Objeto == Lookup || Objeto == cbEstado) && Evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(Evento)->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
            // The key empties the filter, as its button does.
            Ejecutar_Protegido([&] {
                if (Objeto == Lookup) {
                    if (BtnSupLookup->isEnabled()) SupLookupClick();
                } else if (BtnSupEstado->isEnabled()) {
                    SupEstadoClick();
                }
            });
            // The key is consumed even when the button is disabled, so it never edits the combo's
            // text.
            return true;
        }
        if (Objeto == Lookup && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            Lookup->hidePopup();
            Ejecutar_Protegido([this] { LookupClick(); });
            return true;
        }
    }
    return QObject::eventFilter(Objeto, Evento);
}
