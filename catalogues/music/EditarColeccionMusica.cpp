// The music collection editor.
#include "catalogues/music/EditarColeccionMusica.h"

#include "catalogues/common/PartesEditor.h"
#include "catalogues/music/AgendaMusica.h"
#include "catalogues/music/CondicionMusica.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/NombresMusica.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "base/Excepciones.h"
#include "shell/BotonFecha.h"
#include "shell/Comun.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/UtilSistemaEntrada.h"

#include "platform/dbctrls/DBMemo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>
#include <QToolButton>

namespace {
// Function numbers: kColecciones is the table this editor serves, kEstilos the one its style field
// picks from and adds to.
constexpr quint8 kColecciones = 47, kEstilos = 45;
}

// Extends the plain reference editor by reworking its grid: the notes are lifted out, the
// collection's rows are added below the name, and the notes go back under them. Preparar comes
// last, when all the controls exist.
TFormEditarColeccionMusica::TFormEditarColeccionMusica(QWidget* Padre) : TFormEditarReferencia(kColecciones, Padre) {
    auto* rejilla = static_cast<QGridLayout*>(PanelDatos->layout());
    // The collection's fields go between the name and the notes.
    QLayoutItem* notas_l = nullptr;
    QLayoutItem* notas_m = nullptr;
    if (LblNotas) {
        const int i = rejilla->indexOf(static_cast<QWidget*>(LblNotas));
        notas_l = rejilla->takeAt(i);
        // takeAt shifts the indexes after the item removed, so the memo's place is looked up only
        // now. The items taken belong to this code until addItem hands them back to the layout.
        notas_m = rejilla->takeAt(rejilla->indexOf(static_cast<QWidget*>(mNotas)));
        // Row 1 held the notes and took the spare height; from now on it holds the date, so the
        // stretch moves to the notes' new row at the end.
        rejilla->setRowStretch(1, 0);
    }
    // Row 0 is the name. The date takes row 1, style 2, record label 3, number of discs 4 and
    // price 5, so the notes end up in row 6; a new field only has to use fila in its turn.
    int fila = 1;
    const auto etiqueta = [this](const char* Nombre, const QString& Texto, QWidget* Buddy) {
        auto* l = new QLabel(Texto, PanelDatos);
        l->setObjectName(QLatin1String(Nombre));
        l->setBuddy(Buddy);
        return l;
    };
    // Each edit made here refreshes the accept button when its text changes, as it may decide
    // whether the record can be saved.
    const auto edit = [this](const char* Nombre, const char* Campo, int Longitud) {
        tDBEdit* e = Nuevo_Edit(PanelDatos, Ds, QLatin1String(Nombre), QLatin1String(Campo), Longitud);
        connect(e, &tDBEdit::Cambiado, this, &TFormEditarReferencia::Actualizar_Boton_Aceptar);
        return e;
    };
    const auto selector = [this](const char* Nombre) {
        auto* b = new QToolButton(PanelDatos);
        b->setObjectName(QLatin1String(Nombre));
        b->setText(QStringLiteral("..."));
        Marcar_Texto_Programa(b);
        b->setAutoRaise(true);
        // A speed button: Tab goes from one name field to the next, typing into a field opens it.
        b->setFocusPolicy(Qt::NoFocus);
        // A click passes a null QChar, meaning that no typed character opened the picker;
        // eventFilter passes the key itself.
        connect(b, &QToolButton::clicked, this, [this, b] { Ejecutar_Protegido([&] { Abrir_Selector(b, QChar()); }); });
        return b;
    };
    edFechaEdicion = edit("edFechaEdicion", "FechaEdicion", 0);
    BtnFechaEdicion = Nuevo_Boton_Fecha(PanelDatos, QStringLiteral("BtnFechaEdicion"), edFechaEdicion,
                                        QStringLiteral("Fecha de edición de la colección"));
    LblFechaEdicion = etiqueta("LblFechaEdicion", QStringLiteral("&Fecha edición"), edFechaEdicion);
    rejilla->addWidget(LblFechaEdicion, fila, 0);
    rejilla->addLayout(Fila_Fecha(edFechaEdicion, BtnFechaEdicion), fila++, 1, Qt::AlignLeft);
    edEstilo = edit("edEstilo", "sEstilo", 75);
    BtnSelecEstilo = selector("BtnSelecEstilo");
    LblEstilo = etiqueta("LblEstilo", QStringLiteral("&Estilo"), edEstilo);
    rejilla->addWidget(LblEstilo, fila, 0);
    rejilla->addWidget(edEstilo, fila, 1, 1, 2);
    rejilla->addWidget(BtnSelecEstilo, fila++, 3);
    edDiscografica = edit("edDiscografica", "sDiscografica", 75);
    BtnSelecDiscografica = selector("BtnSelecDiscografica");
    LblDiscografica = etiqueta("LblDiscografica", QStringLiteral("&Discográfica"), edDiscografica);
    rejilla->addWidget(LblDiscografica, fila, 0);
    rejilla->addWidget(edDiscografica, fila, 1, 1, 2);
    rejilla->addWidget(BtnSelecDiscografica, fila++, 3);
    edNumDiscos = edit("edNumDiscos", "NumDiscos", 5);
    edNumDiscos->setMaximumWidth(80);
    LblNumDiscos = etiqueta("LblNumDiscos", QStringLiteral("Nú&mero de discos"), edNumDiscos);
    rejilla->addWidget(LblNumDiscos, fila, 0);
    rejilla->addWidget(edNumDiscos, fila++, 1, Qt::AlignLeft);
    edPrecio = edit("edPrecio", "Precio", 10);
    edPrecio->setMaximumWidth(100);
    LblPrecio = etiqueta("LblPrecio", QStringLiteral("&Precio"), edPrecio);
    rejilla->addWidget(LblPrecio, fila, 0);
    rejilla->addWidget(edPrecio, fila++, 1, Qt::AlignLeft);
    if (notas_l && notas_m) {
        rejilla->addItem(notas_l, fila, 0, 1, 1, Qt::AlignTop);
        rejilla->addItem(notas_m, fila, 1, 1, 3);
        rejilla->setRowStretch(fila, 1);
    }
    // Only the two fields with names get the key filter and the change watch. A change counts only
    // while Mostrado() holds, so filling the fields before that doesn't mark names to be added.
    for (tDBEdit* e : {edEstilo, edDiscografica}) {
        e->installEventFilter(this);
        Vigilar_Control(this, e, [this] {
            if (Mostrado()) Bds_Aux_Modificadas = true;
        });
    }
    Preparar();
}

void TFormEditarColeccionMusica::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
    Crear_Desde_Combo_Referencia(kColecciones, Combo, Texto);
}

void TFormEditarColeccionMusica::FormShow() {
    // Cleared at each opening, so that names changed in an earlier record aren't added for this
    // one.
    Bds_Aux_Modificadas = false;
    const bool editable = Modo_Edicion() == meEditar || Modo_Edicion() == meNuevo;
    // The date control is assigned only when the record can be edited, unlike the two number
    // controls, which are assigned in every mode.
    if (editable) Asignar_Control_Fecha(edFechaEdicion, true);
    Asignar_Control_Numero(edNumDiscos, 0, false);
    Asignar_Control_Numero(edPrecio, 2, false);
    for (QToolButton* b : {BtnSelecEstilo, BtnSelecDiscografica}) {
        tDBEdit* e = b == BtnSelecEstilo ? edEstilo : edDiscografica;
        const tCampo* c = e->Field();
        b->setToolTip(QStringLiteral("Select ") + (c && !c->DisplayLabel.isEmpty() ? c->DisplayLabel : QString()));
        QPixmap glifo;
        // Without a glyph the button keeps its "..." text.
        if (FormComun && FormComun->Glyph_De_Lista(FormComun->ilEdicion, 3, glifo)) b->setIcon(QIcon(glifo));
        // The value picker, once it is there.
        b->setEnabled(editable && bool(TFormEditarMusica::Selector_Valores));
    }
    // The price reads from the left while it is typed; the field's own alignment comes back at close.
    m_alineacion_precio = edPrecio->alignment();
    edPrecio->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TFormEditarReferencia::FormShow();
}

void TFormEditarColeccionMusica::FormClose() {
    // Undoes what FormShow did to the price, so it counts on FormShow having saved the alignment
    // first.
    edPrecio->setAlignment(m_alineacion_precio);
    TFormEditarReferencia::FormClose();
}

// Saves through the base class, then adds the style and the record label to their lists. The mode
// and both texts are read first, because after the save the dataset may be closed or on another
// record.
void TFormEditarColeccionMusica::BtnAceptarClick() {
    tDataset* d = Ds->DataSet();
    const int modo = Modo_Edicion();
    // The texts as saved, for the names added after it.
    QString estilo, discografica;
    if (d && d->Active()) {
        estilo = d->FieldByName(QStringLiteral("sEstilo")).AsString();
        discografica = d->FieldByName(QStringLiteral("sDiscografica")).AsString();
    }
    TFormEditarReferencia::BtnAceptarClick();
    // The names are added only after an edit or a new record that was really accepted and in which
    // a name field changed; viewing and deleting add nothing.
    if ((modo == meEditar || modo == meNuevo) && result() == QDialog::Accepted && Bds_Aux_Modificadas && FormModuloDatos) {
        try {
            tAdicionNombresMusica adicion(*FormModuloDatos);
            adicion.Anadir(estilo, kEstilos);
            // Activity 3, counted from 0, is the record label.
            adicion.Anadir(discografica, 46, 3);
        } catch (const std::exception& e) {
            // The collection is already saved, so a failure to add names is only written to the
            // error file and doesn't reach the user as a failed save.
            Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Colección de música: nombres\r") +
                                                            QString::fromUtf8(e.what()));
        }
    }
}

void TFormEditarColeccionMusica::Abrir_Selector(QToolButton* Boton, QChar Tecla) {
    const auto& selector = TFormEditarMusica::Selector_Valores;
    if (!selector || !FormModuloDatos) return;
    Tecla_Seleccion = Tecla;
    // The guard clears the key however the method ends, even by an exception, so the next picker
    // doesn't start with an old character.
    const auto fin = qScopeGuard([this] { Tecla_Seleccion = QChar(); });
    if (Boton == BtnSelecEstilo) {
        selector(this, edEstilo, FormModuloDatos->DataSource_De_Funcion(kEstilos), kEstilos,
                 QStringLiteral("AccEstilosMusica"), Tecla_Seleccion);
        return;
    }
    tTabla* lista = FormModuloDatos->TblLuAgendaMusica;
    // Counted from 0 here and from 1 in the filter, so 3 and Filtro_Actividad_Musica(4) are the
    // same activity, the fourth character of sActividad. The guard puts back -1, no activity, when
    // the picker closes.
    TFormAgendaMusica::Actividad_Seleccion = 3;
    const auto fin_actividad = qScopeGuard([] { TFormAgendaMusica::Actividad_Seleccion = -1; });
    // The filter is set before the table is opened, so a closed table opens already narrowed to
    // record labels.
    lista->SetFilter(Filtro_Actividad_Musica(4));
    lista->SetFiltered(true);
    if (!lista->Active()) lista->Open();
    selector(this, edDiscografica, FormModuloDatos->Fuente_Datos(QStringLiteral("DsLuAgendaMusica")), 0,
             QStringLiteral("AccAgendaMusica"), Tecla_Seleccion);
}

// Typing into an empty name field opens its picker: "r" opens it with that letter, and a space
// opens it with no letter at all. A field that already has text is edited as usual.
bool TFormEditarColeccionMusica::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::KeyPress && (Objeto == edEstilo || Objeto == edDiscografica)) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        auto* e = static_cast<tDBEdit*>(Objeto);
        tDataset* d = Ds->DataSet();
        const bool editando = d && (d->State() == dsEdit || d->State() == dsInsert);
        const QString t = k->text();
        // Control characters such as Tab (9) or Enter (13) fall below 32 and pass on, as do Ctrl
        // and Alt combinations, so moving about and shortcuts keep working.
        if (editando && TFormEditarMusica::Selector_Valores && e->text().isEmpty() && !t.isEmpty() &&
            t.at(0).unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Ejecutar_Protegido([&] {
                Abrir_Selector(e == edEstilo ? BtnSelecEstilo : BtnSelecDiscografica,
                               t.at(0) == QLatin1Char(' ') ? QChar() : t.at(0));
            });
            // The key is consumed here; passed on, the character would also be typed into the
            // field after the picker closes.
            return true;
        }
    }
    return TFormEditarReferencia::eventFilter(Objeto, Evento);
}
