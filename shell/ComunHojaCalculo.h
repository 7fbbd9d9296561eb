// The shared commands on the spreadsheet attached to a list's current record: view, edit,
// delete and print, for the list window the user works in, with the pop-up menu of the
// information page's sheet that offers them; the item editors call the same routines. The
// spreadsheet editor lives in a layer above: the program's start hands it over here.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class tDataset;
class tRepositorioEstilos;
class tVistaHoja;

using tEditorHojaCalculo = std::function<bool(int Id_Usuario, const QString& Caption, tRepositorioEstilos* Estilos,
                                              std::function<QString()> Texto_Cabecera,
                                              std::function<QString()> Texto_Pie, int Modo, tDataset* Tabla,
                                              int Funcion, int Registro)>;
// The editor, and whether one is open now.
void Registrar_Editor_Hoja_Calculo(tEditorHojaCalculo Editor, std::function<bool()> Abierto);

// Which spreadsheet commands a list allows: by whether it has records, whether the current record
// has a spreadsheet, and in multi-user mode the user's rights (none while the connection is
// lost): view, edit and delete need the modify right, print the print right.
struct tAccionesHojaCalc {
    bool Ver = false, Editar = false, Eliminar = false, Imprimir = false;
    bool operator==(const tAccionesHojaCalc& O) const {
        return Ver == O.Ver && Editar == O.Editar && Eliminar == O.Eliminar && Imprimir == O.Imprimir;
    }
};
tAccionesHojaCalc Acciones_Hoja_Calc(bool Hay_Registros, bool Existe, bool Multiusuario, bool Conectado,
                                     quint8 Derechos);

// Opens the spreadsheet editor: on the current record of Dataset (mode 0 view, 1 edit, 2 new),
// or without a dataset on disk files. False without effect while an editor is open; otherwise
// the editor's result.
bool Abrir_Hoja_Calculo(int Modo, tDataset* Dataset);

// The spreadsheet command on the dataset's current record: view (0), edit (1: mode 1 when the
// record has a spreadsheet, 2 otherwise) or delete (3, after the question). Funcion: the list
// window's function number for the delete (0: the dataset's own). After a change Despues runs
// and a record with the flag fHojaCalc is posted again so that the flag follows. True when the
// record's spreadsheet changed.
bool Comando_Hoja_Calculo(int Modo, tDataset* Dataset, int Funcion, const std::function<void()>& Despues);

class tComandosHojaCalculo : public QObject {
    Q_OBJECT
   public:
    explicit tComandosHojaCalculo(QWidget* Padre);
    ~tComandosHojaCalculo() override;
    static tComandosHojaCalculo* Instancia();

    QAction *AccVerHojaCalc = nullptr, *AccEditarHojaCalc = nullptr, *AccEliminarHojaCalc = nullptr,
            *AccImprimirHojaCalc = nullptr;
    QMenu* MenuHojaCalc = nullptr;

    void Habilitar_Acciones();
    bool Ejecutar(int Tag);

   private:
    QPointer<QMenu> m_menu;
};

// The information page's sheet of a list window (its child "cxSSBook", when it has one):
// read-only, with the pop-up MenuHojaCalc.
void Preparar_HojaCalc_Info(QWidget* Ventana);

// Loads the current record's spreadsheet into a list window's information sheet once the
// selection has rested for 250 ms; a later move restarts the wait. Read-only; a record without
// a spreadsheet shows an empty sheet.
class tCargaHojaInfo : public QObject {
    Q_OBJECT
   public:
    tCargaHojaInfo(tVistaHoja* Hoja, tDataset* Dataset);
    // The record moved: load again after the rest.
    void Registro_Cambiado();
    // Loads now (the timer's work).
    void Cargar();
    int Cargas() const { return m_cargas; }

   private:
    QPointer<tVistaHoja> m_hoja;
    tDataset* m_dataset;
    class QTimer* m_timer;
    int m_cargas = 0;
};
