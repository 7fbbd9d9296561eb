// The parts of the record dialogs with pages.
#include "catalogues/common/PartesEditor.h"

#include "catalogues/reference/EditarAgenda.h"
#include "catalogues/reference/EditarGrupo.h"
#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/TablasCompartidas.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/LookupSinLimpiar.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/system/vista/IconoEstandar.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "shell/BotonFecha.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/IconosPrograma.h"
#include "shell/FormMdi.h"
#include "shell/Principal.h"
#include "shell/UtilSistemaEntrada.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
// Only letters and digits count as content, so "12:30" has a value while "-", blanks or the
// separators left over from an input mask do not.
bool Con_Valor(const QString& T) {
    return std::any_of(T.begin(), T.end(), [](QChar C) { return C.isLetterOrNumber(); });
}

// The memo is judged by another rule than the edit and the combo: any character other than white
// space counts there, so "---" is text in a memo but nothing in an edit. A control of another
// kind, or a null one, answers false.
bool Control_Con_Texto(QWidget* W) {
    if (auto* e = qobject_cast<QLineEdit*>(W)) return Con_Valor(e->text());
    if (auto* c = qobject_cast<QComboBox*>(W)) return Con_Valor(c->currentText());
    if (auto* m = qobject_cast<QPlainTextEdit*>(W)) return !m->toPlainText().trimmed().isEmpty();
    return false;
}
}  // namespace

// Nothing passed in is owned. The handlers connected in Crear capture this object while their
// context is the dialog, so it must live for as long as the combos can still send changes.
tLookupsDialogo::tLookupsDialogo(QWidget* Dialogo, tFuenteDatos* Ds, std::function<void()> Cambio)
    : m_dialogo(Dialogo), m_ds(Ds), m_cambio(std::move(Cambio)) {}

// This one test decides both whether Crear gives a combo its creation handler and whether
// Crear_Desde_Combo goes on. A number accepted here without a case of its own there, and which is
// neither a group nor an agenda function, ends in Crear_Desde_Combo_Referencia, so that routine
// must know it.
bool tLookupsDialogo::Puede_Crear_Desde_Combo(quint8 Funcion) {
    switch (Funcion) {
        case 7: case 8: case 10: case 11: case 12: case 13: case 14: case 15: case 18: case 24:
        // Storage types, platforms, program types and licence types.
        case 17: case 33: case 34: case 36:
        // Music collections.
        case 47:
            return true;
        default:
            return Es_Funcion_Grupo(Funcion) || Es_Funcion_Agenda(Funcion);
    }
}

// True means that a creation routine was called, not that a record came out of it. Padre reaches
// only the routines of functions 11 and 8; for the others it is ignored.
bool tLookupsDialogo::Crear_Desde_Combo(quint8 Funcion, tDBLookupComboBox& Combo, const QString& Texto,
                                        const QString& Padre) {
    if (!Puede_Crear_Desde_Combo(Funcion)) return false;
    switch (Funcion) {
        case 11:
            TFormEditarTema::Crear_Desde_Combo(Combo, Texto, Padre);
            return true;
        case 8:
            TFormEditarColeccion::Crear_Desde_Combo(Combo, Texto, Padre);
            return true;
        case 15:
            // The text carries the location's code before a carriage return, its name after.
            TFormEditarUbicacion::Crear_Desde_Combo(Combo, Texto);
            return true;
        case 18:
            TFormEditarSoporte::Crear_Desde_Combo(Combo, Texto);
            return true;
        default:
            // Groups are tried before agendas, and what is left goes to the reference routine.
            // Numbers refused by the check at the top never get this far.
            if (Es_Funcion_Grupo(Funcion))
                TFormEditarGrupo::Crear_Desde_Combo(Combo, Texto, Funcion);
            else if (Es_Funcion_Agenda(Funcion))
                TFormEditarAgenda::Crear_Desde_Combo(Combo, Texto, Funcion);
            else
                Crear_Desde_Combo_Referencia(Funcion, Combo, Texto);
            return true;
    }
}

// The row widget belongs to Padre and holds the combo and its buttons, so the pointers returned
// are only for reaching them. The combo and each button are also noted in the member lists, which
// is how the later steps over the whole dialog find them.
tFilaLookup tLookupsDialogo::Crear(QWidget* Padre, const QString& Nombre, const QString& Campo, quint8 Funcion_Lista,
                                   const QString& Boton_Lista, const QString& Boton_Limpiar,
                                   std::function<QString()> Padre_Nombre) {
    tFilaLookup f;
    f.Fila = new QWidget(Padre);
    auto* h = new QHBoxLayout(f.Fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    f.Combo = new tDBLookupComboBox(f.Fila);
    f.Combo->setObjectName(Nombre);
    // The row has its own clear button (BtnLimpiar...).
    Quitar_Boton_Limpiar(f.Combo);
    f.Combo->SetDataSource(m_ds);
    f.Combo->SetDataField(Campo);
    // The same two field names serve for whatever list is shown: the record is identified by its
    // Id and displayed by sNombre, so a table offered through this row needs both.
    f.Combo->SetKeyField(QStringLiteral("Id"));
    f.Combo->SetListField(QStringLiteral("sNombre"));
    f.Combo->SetSorted(true);
    // Without the data module the combo is still built, but it has no list source; Abrir_Listas
    // allows for a combo without a list.
    if (FormModuloDatos) f.Combo->SetListSource(FormModuloDatos->DataSource_De_Funcion(Funcion_Lista));
    f.Combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    h->addWidget(f.Combo, 1);
    if (Puede_Crear_Desde_Combo(Funcion_Lista)) {
        // The parent's name is asked for when the new text arrives, not when the row is built, so
        // it is the one current at that moment. Without Padre_Nombre an empty name is passed.
        // Lists that have no creation routine get no handler at all.
        f.Combo->OnNewLookupDisplayText = [Funcion_Lista, Padre_Nombre](tDBLookupComboBox& Combo,
                                                                          const QString& Texto) {
            Crear_Desde_Combo(Funcion_Lista, Combo, Texto, Padre_Nombre ? Padre_Nombre() : QString());
        };
    }
    // The dialog is the context object, so the connection ends with it. The handler may have been
    // given empty, and calling an empty std::function would throw.
    QObject::connect(f.Combo, &tDBLookupComboBox::Cambiado, m_dialogo, [this] {
        if (m_cambio) m_cambio();
    });
    m_combos.push_back(f.Combo);
    if (!Boton_Lista.isEmpty()) {
        f.Lista = new QToolButton(f.Fila);
        f.Lista->setObjectName(Boton_Lista);
        f.Lista->setAutoRaise(true);
        // The row's buttons are worked by the mouse: Tab goes from field to field.
        f.Lista->setFocusPolicy(Qt::NoFocus);
        f.Lista->setIcon(Icono_Lista_Funcion(Funcion_Lista));
        if (f.Lista->icon().isNull()) f.Lista->setIcon(Icono_Estandar(m_dialogo, QStyle::SP_FileDialogListView));
        // The list window opens as the main window's menu opens it; its name is the hint.
        f.Lista->setToolTip(Lista_Funciones.value(Funcion_Lista));
        Marcar_Texto_Programa(f.Lista);
        // The window has no parent and is owned by the unique_ptr, which destroys it once exec
        // returns. Crear may give back null, hence the test before running it.
        QObject::connect(f.Lista, &QToolButton::clicked, m_dialogo, [Funcion_Lista] {
            Ejecutar_Protegido([Funcion_Lista] {
                std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, Funcion_Lista, 0, true));
                if (lista) lista->exec();
            });
        });
        // These two lists run in parallel: Habilitar_Botones takes the function of button i from
        // position i of the second, so both must grow together, and only when the row has a list
        // button.
        m_botones_lista.push_back(f.Lista);
        m_funciones_lista.push_back(Funcion_Lista);
        h->addWidget(f.Lista);
    }
    f.Limpiar = new QToolButton(f.Fila);
    f.Limpiar->setObjectName(Boton_Limpiar);
    f.Limpiar->setAutoRaise(true);
    f.Limpiar->setFocusPolicy(Qt::NoFocus);
    f.Limpiar->setIcon(Icono_Limpiar_Campo(m_dialogo));
    f.Limpiar->setToolTip(QStringLiteral("Clear the content of the field"));
    Marcar_Texto_Programa(f.Limpiar);
    // The handler outlives the local row structure, so it captures a copy of the combo's pointer
    // rather than the structure itself.
    tDBLookupComboBox* combo = f.Combo;
    m_botones_limpiar.push_back(f.Limpiar);
    QObject::connect(f.Limpiar, &QToolButton::clicked, m_dialogo, [combo] {
        // The combo's own change handler runs as for any other change by the user.
        combo->Limpiar();
        // The button never takes the focus, so a click leaves it wherever it was; this brings it
        // to the combo just emptied, ready for typing.
        combo->setFocus();
    });
    h->addWidget(f.Limpiar);
    return f;
}

// Each definition must carry a valid address in Combo, since the new combo is written through it.
// With Fila at 3, two definitions fill grid rows 3 and 4 and leave Fila at 5 for whatever the
// dialog adds next.
void tLookupsDialogo::Crear_Filas(QWidget* Padre, QGridLayout* Rejilla, int& Fila,
                                  std::initializer_list<tDefFilaLookup> Filas) {
    for (const tDefFilaLookup& l : Filas) {
        const tFilaLookup f = Crear(Padre, QLatin1String(l.Nombre), QLatin1String(l.Campo), l.Funcion,
                                    QLatin1String(l.Lista), QLatin1String(l.Limpiar));
        *l.Combo = f.Combo;
        // The label uses the row number before the next statement advances it, so label and combo
        // share a row. Its buddy is the combo, not the row widget around it.
        Rejilla->addWidget(Nueva_Etiqueta(Padre, QLatin1String(l.Lbl), QString::fromUtf8(l.Texto), f.Combo), Fila, 0);
        Rejilla->addWidget(f.Fila, Fila++, 1, 1, 3);
    }
}

// The subject's row has to be made first, because the topic's creation handler keeps a pointer to
// its combo. A new topic takes its parent's name from the text shown there, while the filter reads
// the key pMateria from the record. Linking only installs the filter; dropping a topic of another
// subject is done by Filtrar_Lista_Hija.
void tLookupsDialogo::Crear_Materia_Tema(QWidget* Padre, std::function<tDataset*()> Registro, tFilaLookup& Materia,
                                         tFilaLookup& Tema) {
    Materia = Crear(Padre, QStringLiteral("luMateria"), QStringLiteral("pMateria"), 10, QStringLiteral("BtnMaterias"),
                    QStringLiteral("BtnLimpiarMateria"));
    tDBLookupComboBox* materia = Materia.Combo;
    Tema = Crear(Padre, QStringLiteral("luTema"), QStringLiteral("pTema"), 11, QStringLiteral("BtnTemas"),
                 QStringLiteral("BtnLimpiarTema"), [materia] { return materia->currentText(); });
    Enlazar_Lista_Hija(Tema.Combo, std::move(Registro), QStringLiteral("pMateria"));
}

// Each list is opened inside its own try, so one that fails is reported and the rest are still
// opened. A list already open is left as it is and not read again.
void tLookupsDialogo::Abrir_Listas() {
    for (tDBLookupComboBox* c : m_combos) {
        tDataset* l = c->ListDataSet();
        try {
            if (l && !l->Active()) l->Open();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
}

void tLookupsDialogo::Confirmar_Textos() {
    for (tDBLookupComboBox* c : m_combos) c->Confirmar_Texto();
}

// The boxes handled are all those found at any depth in the dialog, whoever made them, while the
// combos are only those made by Crear. The final read gives the outcome of everything before it,
// so a new step that can refuse a text belongs ahead of it.
bool tLookupsDialogo::Asentar_Entrada(QWidget* Aceptar) {
    // A check that failed before is read (and forgotten) first.
    Leer_Resultado_Verificacion();
    Aceptar->setFocus();
    for (tDBEdit* e : m_dialogo->findChildren<tDBEdit*>()) e->Actualizar_Registro();
    Confirmar_Textos();
    return Leer_Resultado_Verificacion();
}

// Only the buttons change here; making the combos themselves read-only is not part of this call.
void tLookupsDialogo::Habilitar_Botones(bool Editable) {
    // A button whose list window the program does not have yet stays disabled.
    for (size_t i = 0; i < m_botones_lista.size(); ++i)
        m_botones_lista[i]->setEnabled(Editable && tFormMdi::Registrado(m_funciones_lista[i]));
    // Clearing is editing: off whenever the record may not be changed.
    for (QToolButton* b : m_botones_limpiar) b->setEnabled(Editable);
}

QLabel* Nueva_Etiqueta(QWidget* Padre, const QString& Nombre, const QString& Texto, QWidget* Control) {
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(Nombre);
    if (Control) l->setBuddy(Control);
    return l;
}

// A Longitud of zero or less leaves the box's own limit untouched.
tDBEdit* Nuevo_Edit(QWidget* Padre, tFuenteDatos* Ds, const QString& Nombre, const QString& Campo, int Longitud) {
    auto* e = new tDBEdit(Padre);
    e->setObjectName(Nombre);
    e->SetDataSource(Ds);
    e->SetDataField(Campo);
    if (Longitud > 0) e->setMaxLength(Longitud);
    return e;
}

// Each kind of control has its own Cambiado signal, so the type must be found first. A null
// control or one of a kind not listed is passed over silently: a new data control needs its own
// branch here or its changes never reach Cambio.
void Vigilar_Control(QObject* Receptor, QWidget* Control, const std::function<void()>& Cambio) {
    if (auto* e = qobject_cast<tDBEdit*>(Control)) QObject::connect(e, &tDBEdit::Cambiado, Receptor, Cambio);
    else if (auto* m = qobject_cast<tDBMemo*>(Control)) QObject::connect(m, &tDBMemo::Cambiado, Receptor, Cambio);
    else if (auto* b = qobject_cast<tDBCheckBox*>(Control)) QObject::connect(b, &tDBCheckBox::Cambiado, Receptor, Cambio);
    else if (auto* c = qobject_cast<tDBComboBox*>(Control)) QObject::connect(c, &tDBComboBox::Cambiado, Receptor, Cambio);
    else if (auto* l = qobject_cast<tDBLookupComboBox*>(Control))
        QObject::connect(l, &tDBLookupComboBox::Cambiado, Receptor, Cambio);
    else if (auto* r = qobject_cast<tDBRichEdit*>(Control)) QObject::connect(r, &tDBRichEdit::Cambiado, Receptor, Cambio);
}

QIcon Icono_Limpiar_Campo(QWidget* W) {
    // The icon itself (the edition list's image 61 is the same picture padded to the list's size).
    const QIcon i = Icono_Programa(QStringLiteral("edit-clear-symbolic.symbolic"));
    return i.isNull() ? Icono_Estandar(W, QStyle::SP_LineEditClearButton) : i;
}

// A null dataset is accepted too, so callers need a single isValid() test to know whether there is
// a value to work with.
QVariant Valor_Registro(tDataset* D, const QString& Campo) {
    tCampo* c = D && D->Active() ? D->FindField(Campo) : nullptr;
    return c && !c->IsNull() ? c->Value() : QVariant();
}

// Both functions ask Registro again at every call, so the list follows whatever record is current
// then. The first takes a copy of Registro and the second moves it away, so the two assignments
// cannot change places.
void Enlazar_Lista_Hija(tDBLookupComboBox* Hijo, std::function<tDataset*()> Registro, const QString& Campo_Padre) {
    // The list offered depends on the parent's key alone: read again only when that changed.
    Hijo->ClaveFiltro = [Registro, Campo_Padre]() { return Valor_Registro(Registro ? Registro() : nullptr, Campo_Padre); };
    Hijo->FiltroLista = [Registro = std::move(Registro), Campo_Padre](tDataset& Fila) {
        const QVariant padre = Valor_Registro(Registro ? Registro() : nullptr, Campo_Padre);
        // With 4 as the record's parent, rows whose parent is 4 pass and those with 7 do not; a
        // row without a parent converts to 0 and is left out as well.
        return !padre.isValid() || Valor_Registro(&Fila, Campo_Padre).toLongLong() == padre.toLongLong();
    };
}

// The record must already hold the new parent when this runs, since both keys are read from it and
// not from the combos. The list is filtered again even when there is no child to check.
void Filtrar_Lista_Hija(tDBLookupComboBox* Hijo, tDataset* Registro, const QString& Campo_Padre,
                        const QString& Campo_Hijo, tDataset* Tabla) {
    Hijo->Refiltrar();
    const QVariant padre = Valor_Registro(Registro, Campo_Padre);
    const QVariant hijo = Valor_Registro(Registro, Campo_Hijo);
    if (!padre.isValid() || !hijo.isValid() || !Tabla) return;
    // Read from the shared table without moving or filtering it.
    if (!Tabla->Active()) Tabla->Open();
    const QVariant suyo = Tabla->Lookup(QStringLiteral("Id"), hijo, Campo_Padre);
    // If the parent is now 4 and the chosen child 9 belongs to 7, the child is cleared. A null
    // answer from the look-up clears it too, because nothing then ties it to the parent.
    if (suyo.isNull() || suyo.toLongLong() != padre.toLongLong()) Hijo->SetKeyValue(QVariant());
}

// Only the calendar day is compared: a start at 18:00 and an end at 09:00 of the same day pass.
bool Rango_Fechas_Valido(tDataset* D, const QString& Campo_Inicio, const QString& Campo_Fin, QTabWidget* Paginas,
                         QWidget* Pagina, QWidget* Edit_Fin) {
    const QVariant inicio = Valor_Registro(D, Campo_Inicio);
    const QVariant fin = Valor_Registro(D, Campo_Fin);
    if (!inicio.isValid() || !fin.isValid() || !(fin.toDate() < inicio.toDate())) return true;
    Avisar(QStringLiteral("Warning"), QStringLiteral("The end date cannot be before the start date"), taAdvertencia);
    // The page comes forward before the focus is set, because a box on a hidden page cannot take
    // the keyboard yet.
    if (Paginas && Pagina) Paginas->setCurrentWidget(Pagina);
    if (Edit_Fin) Edit_Fin->setFocus();
    return false;
}

tBotonFecha* Nuevo_Boton_Fecha(QWidget* Padre, const QString& Nombre, tDBEdit* Edit, const QString& Titulo) {
    auto* b = new tBotonFecha(Padre);
    b->setObjectName(Nombre);
    b->SetEditComp(Edit);
    b->Titulo = Titulo;
    b->fVacia = true;
    // Its hint is the program's own English text; its picker's title comes from the table.
    Marcar_Texto_Programa(b);
    return b;
}

// The layout is returned without a parent, so the caller has to add it to another layout or set it
// on a widget, which then takes it over. The stretch gives the spare width to the box and none to
// the button.
QHBoxLayout* Fila_Fecha(tDBEdit* Edit, tBotonFecha* Boton) {
    auto* h = new QHBoxLayout;
    h->setSpacing(1);
    h->addWidget(Edit, 1);
    h->addWidget(Boton);
    return h;
}

QWidget* Barra_Titulo_Pagina(QWidget* Pagina, const QString& Nombre, tFuenteDatos* Ds, const QString& Campo_Titulo) {
    auto* barra = new QFrame(Pagina);
    barra->setObjectName(Nombre);
    barra->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(2, 2, 2, 2);
    auto* titulo = new tDBEdit(barra);
    // Dropping nine characters removes the prefix "PanelInfo", so "PanelInfoNotas" gives
    // "edInfoNotas". The frame's name must start with that prefix for the box's name to come out
    // right.
    titulo->setObjectName(QStringLiteral("edInfo") + Nombre.mid(9));
    titulo->SetDataSource(Ds);
    titulo->SetDataField(Campo_Titulo);
    titulo->SetReadOnly(true);
    titulo->setFocusPolicy(Qt::NoFocus);
    h->addWidget(titulo);
    return barra;
}

// The page is made as a child of Paginas but not added as a tab; that, and its caption, are left
// to the caller. Memo receives the new control, whose object name is the field's name and not one
// derived from the page.
QWidget* Nueva_Pagina_Memo(QTabWidget* Paginas, const QString& Nombre, tFuenteDatos* Ds, const QString& Campo_Titulo,
                           tDBMemo*& Memo, const QString& Campo) {
    auto* p = new QWidget(Paginas);
    p->setObjectName(Nombre);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    // The first two characters, "ts", are replaced here, and the bar derives its own box's name
    // from the result, so the page's name has to begin with them.
    v->addWidget(Barra_Titulo_Pagina(p, QStringLiteral("PanelInfo") + Nombre.mid(2), Ds, Campo_Titulo));
    Memo = new tDBMemo(p);
    Memo->setObjectName(Campo);
    Memo->SetDataSource(Ds);
    Memo->SetDataField(Campo);
    v->addWidget(Memo, 1);
    return p;
}

// The validator matches the whole text: with Longitud 4, "2024" and an empty box are accepted and
// "20a" is refused. It belongs to the edit and goes with it.
void Solo_Digitos(QLineEdit* Edit, int Longitud) {
    Edit->setMaxLength(Longitud);
    Edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(Longitud)), Edit));
}

// The length counts the separator too: with Longitud 6, "123,45" just fits.
void Importe_Sin_Signo(QLineEdit* Edit, int Longitud) {
    Edit->setMaxLength(Longitud);
    // The separator the number boxes read ("," in a Spanish locale), or the point.
    QString separador = QRegularExpression::escape(QLocale().decimalPoint());
    if (separador.isEmpty()) separador = QStringLiteral("\\.");
    // The separator was escaped because a bare point would match any character in the pattern.
    // With a comma, "12,50", "12," and ",5" are accepted, while "-3", "1,2,3" and "12.50" are
    // refused. An empty box also passes.
    Edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*(%1\\d*)?").arg(separador)), Edit));
}

// Null entries are allowed and count as empty, so a dialog can list controls that it may not have
// created.
bool Controles_Con_Texto(std::initializer_list<QWidget*> Controles) {
    return std::any_of(Controles.begin(), Controles.end(), [](QWidget* W) { return W && Control_Con_Texto(W); });
}

// Every line edit at any depth counts, read-only ones included, and an editable combo counts
// through the line edit inside it. Memos are not looked at here, unlike in Controles_Con_Texto.
bool Pagina_Con_Texto(QWidget* Pagina) {
    for (QLineEdit* e : Pagina->findChildren<QLineEdit*>())
        if (Con_Valor(e->text())) return true;
    return false;
}

namespace {
// Declared ahead because the two functions call each other: a layout hands over its widgets, and a
// widget with a layout goes back to the layout.
void Controles_En_Orden(QLayout* Disposicion, QList<QWidget*>& Controles);

void Control_En_Orden(QWidget* W, QList<QWidget*>& Controles) {
    if (!W) return;
    // A container (a row of a combo and its buttons, a group) gives its own controls in place.
    if (W->layout()) {
        Controles_En_Orden(W->layout(), Controles);
        return;
    }
    // Only controls that accept Tab enter the order, which leaves out labels and the lookup rows'
    // buttons, set to NoFocus.
    if (W->focusPolicy() & Qt::TabFocus) Controles << W;
}

// Items are sorted by row and then column, whatever order they were added in: cells (1,0), (0,1),
// (0,0) come out as (0,0), (0,1), (1,0). In a layout that is not a grid the row stays 0 and the
// column is the index, so its own order is kept. The stable sort does the same for items sharing a
// cell, and spacers, being neither widget nor layout, drop out.
void Controles_En_Orden(QLayout* Disposicion, QList<QWidget*>& Controles) {
    std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    auto* rejilla = qobject_cast<QGridLayout*>(Disposicion);
    for (int i = 0; i < Disposicion->count(); ++i) {
        int fila = 0, columna = i, filas = 0, columnas = 0;
        if (rejilla) rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
        items.push_back({{fila, columna}, Disposicion->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [posicion, item] : items) {
        if (QWidget* w = item->widget()) Control_En_Orden(w, Controles);
        else if (QLayout* l = item->layout()) Controles_En_Orden(l, Controles);
    }
}
}  // namespace

// To be called once the controls are in their layouts, since pages without one are skipped. The
// final controls are appended as given, without looking inside them or at their focus policy.
void Ordenar_Tabulacion(const QList<QWidget*>& Paginas, const QList<QWidget*>& Finales) {
    QList<QWidget*> controles;
    for (QWidget* p : Paginas)
        if (p && p->layout()) Controles_En_Orden(p->layout(), controles);
    for (QWidget* f : Finales)
        if (f) controles << f;
    // The pairs are chained from first to last, (a,b) and then (b,c), because each call places the
    // second control right after the first. With fewer than two controls nothing changes.
    for (int i = 1; i < controles.size(); ++i) QWidget::setTabOrder(controles.at(i - 1), controles.at(i));
}
