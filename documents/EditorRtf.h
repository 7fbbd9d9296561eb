// The full-window word processor in which a catalogue item's rich-text document is read and
// edited: on a record's document field through a data source, or on RTF and text files. One
// editor is open at a time. While the document is modified it is written every few minutes to
// the autosave file ("DocRtf.tmp" in the program folder), which the next editor offers back
// when the program ended before the document was saved.
#pragma once

#include "shell/EnlacesDocumento.h"
#include "shell/FormBase.h"

#include <QColor>
#include <QDateTime>
#include <QString>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolBar;
class tFuenteDatos;

// The background of a document control by the editing mode: view (0) and delete (3) show the
// document read-only in their own colours; the editable modes are white.
QColor Color_Modo_Edicion(int Modo);

// True when the file's extension, lower-cased, holds ".rtf" or ".txt": a format the editor
// writes itself.
bool Es_Formato_Rtf_Txt(const QString& Fichero);

// Where the editor keeps its autosave file.
QString Fichero_Autoguardado();


// Opens the editor modally. Modo: 0 view, 1 edit, 2 new, 3 delete. With a data source it edits
// the field Campo of its current record, otherwise files. False without effect when an editor
// is already open; otherwise True when the window closed with OK, after which, with
// Grabar_Al_Aceptar, a dataset in edit or insert state is posted.
bool Editar_Documento_Rtf(int Modo, tFuenteDatos* Fuente, const QString& Campo, bool Cerrar_Doble_Click,
                          bool Grabar_Al_Aceptar, const QString& Titulo);

class TFormEditarDocRtf : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormEditarDocRtf(QWidget* Padre = nullptr);
    ~TFormEditarDocRtf() override;

    // The open editor, or null.
    static TFormEditarDocRtf* Instancia();

    // Set before the window is shown.
    int Modo = 1;
    tFuenteDatos* Fuente = nullptr;
    QString Campo = QStringLiteral("mDocRtf");
    QString Titulo;
    bool Cerrar_Doble_Click = false;

    void Marcar_Modificado();
    void Marcar_Guardado();
    void Borrar_Autoguardado();
    void Grabar_Campo();
    void Habilitar_Acciones();
    void Actualizar_Titulo();
    void Aplicar_Vista();
    void Activar_Autoguardado();
    // Minutes of the checked autosave choice times 60,000; 0 when disabled.
    int Intervalo_Autoguardado() const;
    void Elegir_Autoguardado(int Minutos);

    // The autosave timer's tick and the first paint's recovery offer.
    void TimerAutoSaveTimer();
    void Recuperar_Autoguardado();

    // File commands without their dialogs.
    bool Abrir_Fichero(const QString& Ruta);
    bool Guardar_Fichero(const QString& Ruta);
    bool Insertar_Fichero(const QString& Ruta);
    void AccSaveExecute();
    void AccSaveExitExecute();
    // The word processor's own save, which knows nothing of records or of the editor's state:
    // refused with a warning (Ctrl+S reaches it while "Save" is off).
    void StdSaveExecute();
    // The control's current file changes: the caption and the commands follow, except for the
    // autosave file, which is written under the current name's back and given back at once.
    void Fijar_Fichero(const QString& Ruta);
    void Seguir_Enlace(const QString& Enlace);

    bool Modificado() const { return m_modificado; }
    bool Cambiado_Desde_Autoguardado() const { return m_cambiado_autoguardado; }
    bool Autoguardado() const { return m_autoguardado; }
    const QString& Fichero_Actual() const { return m_fichero; }
    QTimer* Timer_Autoguardado() const { return TimerAutoSave; }

    // When the document first changed and when it was last autosaved.
    QDateTime Hora_Primer_Cambio, Hora_Autoguardado;

    QMenuBar* MenuPrincipal = nullptr;
    QToolBar* tbFile = nullptr;
    QToolBar* tbEdit = nullptr;
    QToolBar* tbFontStyle = nullptr;
    QTextEdit* mDocRtf = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel[4] = {};
    QAction *AccNew = nullptr, *AccOpen = nullptr, *AccSave = nullptr, *AccSaveAs = nullptr,
            *AccSaveExit = nullptr, *AccExit = nullptr, *AccInsertFile = nullptr, *AccSpell = nullptr,
            *AccSpellAsYouGo = nullptr, *AccWordWrap = nullptr, *AccBold = nullptr, *AccItalic = nullptr,
            *AccUnderline = nullptr, *AccUndo = nullptr, *AccRedo = nullptr, *AccCut = nullptr, *AccCopy = nullptr,
            *AccPaste = nullptr, *AccAutoSaveDisabled = nullptr, *StdSave = nullptr;
    QMenu* MenuAutoSave = nullptr;
    QActionGroup* GrupoAutoSave = nullptr;
    QTimer* TimerAutoSave = nullptr;
    QTimer* TimerCaption = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;
    void paintEvent(QPaintEvent* e) override;
    void reject() override;
    // The long part of each hint (menus, toolbars) goes to the status bar's fourth panel.
    bool event(QEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Crear_Componentes();
    void Leer_Config();
    void Guardar_Config();
    bool Puede_Cerrar();
    void Cargar_Documento_Campo();
    bool Es_Editable() const;
    void AccOpenExecute();
    void AccNewExecute();
    void AccSaveAsExecute();
    void AccInsertFileExecute();

    bool m_modificado = false;
    bool m_cambiado_autoguardado = false;
    bool m_autoguardado = false;
    bool m_primer_pintado = false;
    bool m_cerrando_ok = false;
    bool m_cargando = false;
    QString m_fichero;
    // The stored layout (0 normal, 1 normal with page breaks, 2 page layout, 3 full page layout).
    int m_diseno = 0;
    class QTextDocument* m_cabecera = nullptr;
    class QTextDocument* m_pie = nullptr;
};
