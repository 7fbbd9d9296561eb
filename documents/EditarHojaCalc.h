// The spreadsheet editor: the workbook attached to a catalogue record (a row of the attachments
// table) or a free-standing .xls file on disk, with its menus, bars, undo and redo lists,
// summary formulas, border presets, print area, sorting and printing. One editor is open at a
// time. Its placement and view settings are kept in the options record.
#pragma once

#include "platform/sheet/Libro.h"
#include "platform/sheet/vista/DialogosHoja.h"
#include "shell/FormBase.h"

#include <QString>
#include <functional>

class QAction;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSpinBox;
class QToolBar;
class QToolButton;
class tDataset;
class tImpresoraInforme;
class tListaHistoriaHoja;
class tRepositorioEstilos;
class tVistaHoja;

// ---- the editor's rules as pure functions
// The "Selection cells" box: the top-left cell's name, or both corners joined by " x "; a name
// of 2 or 3 characters gets twelve blanks before it, one of 7 to 9 characters six.
QString Nombre_Seleccion_Hoja(const tRango& Rango);
// A border preset (0..11): the edge style of the selection's left, top, right and bottom
// outline (-1 keeps it) and of the inner lines (-1 keeps them).
struct tPreajusteBordes {
    int Lados[4];
    int Interior;
};
tPreajusteBordes Preajuste_Bordes(int Item);
// "=SUM(A1:B3)" for the summary kind 0..4 (SUM, AVERAGE, COUNT, MAX, MIN) over the range; a
// single cell by its own name. Empty for an unknown kind.
QString Formula_Resumen(int Tipo, const tRango& Rango, bool R1C1);
// The window caption.
QString Titulo_Editor_Hoja(bool Con_Tabla, bool Solo_Lectura, const QString& Caption, const QString& Fichero,
                           bool Modificada);
// The report title.
QString Titulo_Informe_Hoja(bool Con_Tabla, const QString& Caption, const QString& Fichero);
// The command states that change while the window is open, and the editable ones set once.
struct tEstadoAccionesHoja {
    bool Salvar_Cerrar = false, Guardar = false, Quitar_Area = false, Editable = false;
    bool operator==(const tEstadoAccionesHoja& o) const {
        return Salvar_Cerrar == o.Salvar_Cerrar && Guardar == o.Guardar && Quitar_Area == o.Quitar_Area &&
               Editable == o.Editable;
    }
};
tEstadoAccionesHoja Estado_Acciones_Hoja(int Modo, bool Con_Tabla, bool Modificada, bool Area_Impresion);
// Whether Marcar_Modificada(Flag) leaves the sheet modified in Modo: only the editable modes
// (1 edit, 2 new) ever are.
bool Queda_Modificada(bool Flag, int Modo);

// The view settings block of the options record (8 bytes: stored mark, buffered paint, XP
// painter, sheet tabs, grid, headers, formulas, automatic calculation) and the placement
// block (state, left, top, width, height).
struct tConfigVistaHoja {
    bool Guardada = false, Buffer = true, XP = true, Pestanas = true, Rejilla = true, Cabeceras = true,
         Formulas = false, Calculo_Automatico = true;
};
tConfigVistaHoja Leer_Config_Vista_Hoja(const unsigned char* Bloque);
void Escribir_Config_Vista_Hoja(const tConfigVistaHoja& C, unsigned char* Bloque);
struct tColocacionHoja {
    int Estado = 0, Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
};
tColocacionHoja Leer_Colocacion_Hoja(const unsigned char* Bloque);
void Escribir_Colocacion_Hoja(const tColocacionHoja& C, unsigned char* Bloque);

// Opens the editor modally. Modo: 0 view, 1 edit, 2 new. With Tabla (the attachments table) it
// edits the record's spreadsheet, otherwise disk files. False at once while an editor is open;
// otherwise True when the window closed with OK (saved, or closed without changes).
bool Editar_Hoja_Calculo(int Id_Usuario, const QString& Caption, tRepositorioEstilos* Estilos,
                         std::function<QString()> Texto_Cabecera, std::function<QString()> Texto_Pie, int Modo,
                         tDataset* Tabla, int Funcion, int Registro);

class TFormEditarHojaCalc : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormEditarHojaCalc(QWidget* Padre = nullptr);
    ~TFormEditarHojaCalc() override;
    static TFormEditarHojaCalc* Instancia();

    // Set before the window is shown.
    QString Caption;
    int Modo = 1;
    tDataset* Tabla = nullptr;
    int Funcion = 0, Registro = 0;

    bool Modificada() const { return m_modificada; }
    bool Contenido() const { return m_contenido; }
    bool Mostrada() const { return m_mostrada; }
    bool Area_Impresion() const { return m_hayArea; }
    const tRango& Rango_Area_Impresion() const { return m_area; }
    const QString& Fichero() const { return m_fichero; }
    bool Es_Editable() const { return Modo == 1 || Modo == 2; }
    tLibro& Libro() { return *m_libro; }

    void Marcar_Modificada(bool Flag);
    void Actualizar_Titulo();
    void Habilitar_Acciones_Hoja();
    // The record's workbook into the book (posted after the window shows).
    void Cargar_Hoja_Registro();
    // Writes the book into the record's row; throws on failure.
    void Grabar_Hoja_Bd();
    void AccSalvarCerrarExecute();
    // Disk files without their dialogs (tests); the dialogs come first in the commands.
    bool Guardar_Fichero_En(const QString& Ruta);
    bool Abrir_Fichero(const QString& Ruta);
    bool Guardar_Fichero(bool Preguntar);
    void Abrir_Fichero_Dialogo();
    void Nuevo();
    void Resumen(int Tipo);
    void Aplicar_Bordes(int Item);
    void Insertar_Celdas(int Modo_Desplazamiento);
    void Borrar_Celdas(int Modo_Desplazamiento);
    void Poner_Area_Impresion();
    void Quitar_Area_Impresion();
    void Refrescar_Seleccion();
    void Seguir_Seleccion();
    // The book's loading progress: the panel shows at 0, follows, and hides at 100.
    void Mostrar_Progreso(int Porcentaje);
    QString Titulo_Informe() const;
    // Fills the undo (or redo) drop-down's menu with the history's list and returns the list
    // (none when the history is empty); the drop-down calls it as it opens.
    tListaHistoriaHoja* Llenar_Historia(QMenu* Menu, bool Deshacer);

    tVistaHoja* cxSSBook = nullptr;
    QWidget* LoadingPanel = nullptr;
    QProgressBar* Progress = nullptr;
    QMenuBar* MainMenu = nullptr;
    QToolBar *tbStandard = nullptr, *tbFormat = nullptr, *tbInfo = nullptr;
    QFontComboBox* cbFuente = nullptr;
    QSpinBox* seTamano = nullptr;
    QLineEdit *edSeleccion = nullptr, *edTextoCelda = nullptr;
    QToolButton *ComboUndo = nullptr, *ComboRedo = nullptr, *BtnResumen = nullptr, *BtnBordes = nullptr,
                *BtnColor = nullptr;
    QMenu *SheetPopupMenu = nullptr, *CaptionBarPopupMenu = nullptr, *pmBorders = nullptr;
    QAction *actCut = nullptr, *actCopy = nullptr, *actPaste = nullptr, *actUndo = nullptr, *actRedo = nullptr,
            *AccCerrar = nullptr, *AccSalvarCerrar = nullptr, *AccNuevo = nullptr, *AccAbrir = nullptr,
            *AccGuardar = nullptr, *AccGuardarComo = nullptr, *AccPaginaSetup = nullptr, *AccPonerArea = nullptr,
            *AccQuitarArea = nullptr, *AccVistaPrevia = nullptr, *AccImprimir = nullptr, *AccBorrarCeldas = nullptr,
            *AccInsertarCeldas = nullptr, *AccCalculoAuto = nullptr, *AccRecalcular = nullptr,
            *AccInsCeldas = nullptr, *AccInsFila = nullptr, *AccInsColumna = nullptr, *AccNuevaHoja = nullptr,
            *AccBuffer = nullptr, *AccXP = nullptr, *AccCabeceras = nullptr, *AccRejilla = nullptr,
            *AccPestanas = nullptr, *AccFormulas = nullptr, *AccR1C1 = nullptr, *AccAlIzq = nullptr,
            *AccAlCentro = nullptr, *AccAlDer = nullptr, *AccCursiva = nullptr, *AccNegrita = nullptr,
            *AccSubrayado = nullptr, *AccTachado = nullptr, *AccOrdenAsc = nullptr, *AccOrdenDesc = nullptr,
            *AccCombinar = nullptr, *AccSeparar = nullptr, *AccInsertarHoja = nullptr, *AccRenombrarHoja = nullptr,
            *AccBorrarHoja = nullptr, *AccFormatoCeldas = nullptr, *AccCombinarCentrar = nullptr,
            *AccSepararCeldas = nullptr, *AccOcultar = nullptr, *AccMostrar = nullptr;
    QMenu *MenuFilas = nullptr, *MenuColumnas = nullptr;
    tListaHistoriaHoja *lstUndo = nullptr, *lstRedo = nullptr;  // while their drop-down is filled

   protected:
    void FormShow() override;
    void FormClose() override;
    void reject() override;

   private:
    void Crear_Componentes();
    void Crear_Barra_Formato();
    void Leer_Config();
    void Guardar_Config();
    void Formato_Celdas(const std::function<void(tEstiloCelda&)>& Cambio, const QString& Accion);
    void Mostrar_Fuente(const QString& Fuente);
    bool Mover_Celdas(int Modo_Desplazamiento, bool Insertar);

    void Ocultar(bool Filas, bool Columnas, bool Ocultar_);
    QString Carpeta_Inicial() const;
    void Recordar_Carpeta(const QString& Fichero);

    tLibro* m_libro = nullptr;
    tImpresoraInforme* m_impresora = nullptr;
    tPaginaHoja m_pagina;
    QString m_fichero;
    bool m_mostrada = false, m_modificada = false, m_contenido = false, m_hayArea = false, m_actualizando = false;
    bool m_cerrandoOk = false, m_silencioHistoria = false;
    tRango m_area;
};
