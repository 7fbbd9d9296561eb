// The parts the record dialogs with pages are built from (the item editors, the magazine types and
// the articles): the lookup rows (a combo with the button that opens its list window and the one
// that clears it), a child list that follows its parent (the topics of the chosen subject), the
// memo pages under a title bar, the date boxes with their calendar buttons, the check of a date
// range, entries that take digits only, and whether controls show any value (a page's tab mark).
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QIcon;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;
class tBotonFecha;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDataset;
class tFuenteDatos;

// One lookup row: the row widget holding the combo, its list button (none when not asked for)
// and its clear button.
struct tFilaLookup {
    QWidget* Fila = nullptr;
    tDBLookupComboBox* Combo = nullptr;
    QToolButton* Lista = nullptr;
    QToolButton* Limpiar = nullptr;
};

// One lookup row of a table of them: where its combo goes, the combo's name, its field, its
// list's function, its list and clear buttons' names, its label's name and text (design texts).
struct tDefFilaLookup {
    tDBLookupComboBox** Combo;
    const char *Nombre, *Campo;
    quint8 Funcion;
    const char *Lista, *Limpiar, *Lbl, *Texto;
};

// The lookup rows of one dialog on one data source, kept so the dialog can open their lists,
// settle what was typed in them and enable their buttons by mode in one step each.
class tLookupsDialogo {
   public:
    // Cambio: the dialog's change handler (its accept button's rule), run after every change a
    // combo makes.
    tLookupsDialogo(QWidget* Dialogo, tFuenteDatos* Ds, std::function<void()> Cambio);

    // A combo named Nombre on Campo listing the records of function Funcion_Lista (sorted by
    // name), with the button Boton_Lista that opens that list window as the main window's menu
    // does (none when empty) and the clear button Boton_Limpiar (image 61, "Clear the content of
    // the field"). A name typed that the list lacks is created through the list's own routine;
    // Padre_Nombre gives the parent's name for topics and collections.
    tFilaLookup Crear(QWidget* Padre, const QString& Nombre, const QString& Campo, quint8 Funcion_Lista,
                      const QString& Boton_Lista, const QString& Boton_Limpiar,
                      std::function<QString()> Padre_Nombre = {});

    // Each row of Filas laid out in Rejilla from row Fila on: its label in column 0, the combo
    // with its buttons across columns 1 to 3; Fila ends past the last row.
    void Crear_Filas(QWidget* Padre, QGridLayout* Rejilla, int& Fila, std::initializer_list<tDefFilaLookup> Filas);
    // The subject's and the topic's rows ("luMateria", "luTema" with their buttons), the topics
    // following the subject (Enlazar_Lista_Hija); a topic typed is created under the subject shown.
    void Crear_Materia_Tema(QWidget* Padre, std::function<tDataset*()> Registro, tFilaLookup& Materia,
                            tFilaLookup& Tema);

    // The lists the combos offer opened (each must be open to show its names); errors reported.
    void Abrir_Listas();
    // Settles what was typed in every combo, as leaving it would.
    void Confirmar_Textos();
    // List buttons on while the record may change and their window exists; clear buttons on
    // while the record may change.
    void Habilitar_Botones(bool Editable);
    const std::vector<tDBLookupComboBox*>& Combos() const { return m_combos; }
    // What the user typed last settled as leaving its control would, before an acceptance: the
    // focus to Aceptar, every data box's text handed to its field and every combo's name
    // settled. False when a box's check refused its text (the focus goes back to it).
    bool Asentar_Entrada(QWidget* Aceptar);

    // Creating a record of the list of function Funcion from a name typed into Combo (Padre:
    // the parent's name of a topic or a collection). False when that list has no creation
    // routine: the typed text is then dropped.
    static bool Crear_Desde_Combo(quint8 Funcion, tDBLookupComboBox& Combo, const QString& Texto,
                                  const QString& Padre);
    static bool Puede_Crear_Desde_Combo(quint8 Funcion);

   private:
    QWidget* m_dialogo;
    tFuenteDatos* m_ds;
    std::function<void()> m_cambio;
    std::vector<tDBLookupComboBox*> m_combos;
    std::vector<QToolButton*> m_botones_lista;
    std::vector<quint8> m_funciones_lista;
    std::vector<QToolButton*> m_botones_limpiar;
};

// The clear buttons' picture: image 61 of the shared edit images, or the style's.
QIcon Icono_Limpiar_Campo(QWidget* W);

// A label named Nombre whose mnemonic focuses Control.
QLabel* Nueva_Etiqueta(QWidget* Padre, const QString& Nombre, const QString& Texto, QWidget* Control);
// A text box of the record's field Campo on Ds (Longitud > 0: at most that many characters).
tDBEdit* Nuevo_Edit(QWidget* Padre, tFuenteDatos* Ds, const QString& Nombre, const QString& Campo, int Longitud = 0);
// Cambio runs on Receptor whenever the user changes the data control (edit, memo, check box,
// combo, lookup combo or rich text).
void Vigilar_Control(QObject* Receptor, QWidget* Control, const std::function<void()>& Cambio);

// The value of a field of D's current record; invalid when D is closed, lacks it or it is null.
QVariant Valor_Registro(tDataset* D, const QString& Campo);

// A child list that follows its parent (topics their subject, collections their publisher): the
// child combo offers only the rows whose Campo_Padre is the record's (every row while the record
// has none). Each combo narrows its own list; the shared table stays unfiltered for every other
// window. Registro gives the record being edited.
void Enlazar_Lista_Hija(tDBLookupComboBox* Hijo, std::function<tDataset*()> Registro, const QString& Campo_Padre);
// Reads the child's list again for the record's parent, and clears a child that belongs to
// another parent (looked up in Tabla, the child's table, without moving or filtering it).
void Filtrar_Lista_Hija(tDBLookupComboBox* Hijo, tDataset* Registro, const QString& Campo_Padre,
                        const QString& Campo_Hijo, tDataset* Tabla);

// The check of a date range (reading, subscription): with both dates set, an end before the
// start is refused with the warning, its page brought forward and the end's box focused. An
// equal end, or either date alone, passes.
bool Rango_Fechas_Valido(tDataset* D, const QString& Campo_Inicio, const QString& Campo_Fin, QTabWidget* Paginas,
                         QWidget* Pagina, QWidget* Edit_Fin);

// The calendar button of a date box: the date may be left empty; Titulo names the picker.
tBotonFecha* Nuevo_Boton_Fecha(QWidget* Padre, const QString& Nombre, tDBEdit* Edit, const QString& Titulo);
// The date box and its button side by side, as a layout row.
QHBoxLayout* Fila_Fecha(tDBEdit* Edit, tBotonFecha* Boton);

// The title bar of a page: the record's title (Campo_Titulo of Ds) read-only, in the frame Nombre.
QWidget* Barra_Titulo_Pagina(QWidget* Pagina, const QString& Nombre, tFuenteDatos* Ds, const QString& Campo_Titulo);
// A page holding one memo of the record under its title bar ("tsNotas": "PanelInfoNotas").
QWidget* Nueva_Pagina_Memo(QTabWidget* Paginas, const QString& Nombre, tFuenteDatos* Ds, const QString& Campo_Titulo,
                           tDBMemo*& Memo, const QString& Campo);

// An entry of whole numbers without sign: only digits get in, typed or pasted, at most Longitud.
void Solo_Digitos(QLineEdit* Edit, int Longitud);
// An entry of amounts without sign: digits and one decimal separator, at most Longitud characters.
void Importe_Sin_Signo(QLineEdit* Edit, int Longitud);

// Whether any of the controls (edits, combos, memos) shows a value; a date box's empty mask
// ("__/__/____") shows none: only letters or digits count.
bool Controles_Con_Texto(std::initializer_list<QWidget*> Controles);
// The same over every edit and combo inside Pagina.
bool Pagina_Con_Texto(QWidget* Pagina);

// The keyboard's order through Paginas as the eye reads them: each page's controls in its
// layout's order (a grid row by row, left to right; the controls inside a row widget or a group
// where they stand), then Finales (the dialog's buttons). The controls are made in another order
// (the frame's own before each dialog's), which Tab would otherwise follow.
void Ordenar_Tabulacion(const QList<QWidget*>& Paginas, const QList<QWidget*>& Finales);
