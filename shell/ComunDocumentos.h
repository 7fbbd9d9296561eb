// The shared commands on the rich-text document of a list's current record: view, edit, delete
// and print, for the window the user works in, with the pop-up menu of the information page's
// document control that offers them; and the preparation of the rich-text controls (the list
// windows' information page and the item editors' document page), so that their links, cursor
// and double click behave alike everywhere.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QTextEdit;
class QWidget;
class tDataset;

// Which document commands a list allows: by whether it has records, whether the current
// record's document is empty, and in multi-user mode the connected user's rights (none while
// the connection is lost). Viewing needs the modify right too, as the other attachments'
// commands do; printing needs the print right.
struct tAccionesDocRtf {
    bool Ver = false, Editar = false, Eliminar = false, Imprimir = false;
    bool operator==(const tAccionesDocRtf& O) const {
        return Ver == O.Ver && Editar == O.Editar && Eliminar == O.Eliminar && Imprimir == O.Imprimir;
    }
};
tAccionesDocRtf Acciones_Doc_Rtf(bool Hay_Registros, bool Documento_Vacio, bool Multiusuario, bool Conectado,
                                 quint8 Derechos);

// What a double click on a document control runs: nothing unless the option to maximise memo
// fields is on; then the view command for a read-only control, the edit command otherwise.
enum class tDobleClickDocRtf { Nada, Ver, Editar };
tDobleClickDocRtf Doble_Click_Doc_Rtf(bool Maximizar_Memos, bool Solo_Lectura);

// The control's hint: "Text document", with the document's size in bytes when the record has
// one; empty when the dataset cannot say (closed, no document field).
void Hint_Documento_Rtf(QWidget* Control, tDataset* Dataset);

class tComandosDocumentoRtf : public QObject {
    Q_OBJECT
   public:
    // One set for the program; the window that owns it (Padre) keeps it for the run.
    explicit tComandosDocumentoRtf(QWidget* Padre);
    ~tComandosDocumentoRtf() override;
    // The set alive now, or null.
    static tComandosDocumentoRtf* Instancia();

    QAction *AccVerDocRtf = nullptr, *AccEditarDocRtf = nullptr, *AccEliminarDocRtf = nullptr,
            *AccImprimirDocRtf = nullptr;
    // View, edit, separator, delete, separator, print.
    QMenu* MenuDocRtf = nullptr;

    // Prints (with a preview) the document of a control under a title. Until document printing
    // is there this is empty and the print command stays disabled.
    static inline std::function<void(QTextEdit* Control, const QString& Titulo)> Imprimir_Documento;

    // The commands' states for the active list window's document, as the pop-up menu shows them.
    void Habilitar_Acciones();
    // The view (0), edit (1) and delete (3) commands on the active list window; True when the
    // document was changed. Errors pass to the caller.
    bool Ejecutar(int Modo);
    void Imprimir();

   private:
    QPointer<QMenu> m_menu;
};

// The information page's document control of a list window (its child named "mDocRtf", when it
// has one): word wrap, navy links opened by one click, the hand cursor over a link, the tab
// order only when editable, the double click of Doble_Click_Doc_Rtf and the pop-up MenuDocRtf.
void Preparar_DocRtf_Info(QWidget* Ventana);

// An item editor's document control gets the same, except that a link is followed by one click
// only while the control is read-only (Ctrl+click while editing, so a link can be edited), it
// accepts dropped files, keeps its own pop-up menu, and its double click opens the full editor
// on its own field.
void Preparar_Texto_Rtf(QTextEdit* Control);
