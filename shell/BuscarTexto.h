// The find window: searches the records of a list for a text, in one field or in all of them,
// from the first record or from the one after the current record, exactly or as part of the
// field's text, with or without regard to case, and leaves the list on the first match. Find
// again repeats the last search from the record after the current one without asking. One
// window serves every list for the whole run and remembers the texts searched and the options.
//
// A long search never freezes the program: the records are looked through a few at a time with
// the window's events handled in between, so the progress bar moves and Cancel works; the
// inputs stay disabled until it ends.
#pragma once

#include "platform/db/Dataset.h"
#include "shell/FormBase.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class tControladorDatos;
class tFormMdi;

class TFormBuscarTexto : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormBuscarTexto(QWidget* Padre = nullptr);
    ~TFormBuscarTexto() override;

    // Shows the window modally for Dataset (Controlador: the list's grid controller, or null;
    // Titulo: the caption's list name, empty for the dataset's function name).
    void Buscar(tDataset* Dataset, bool Repetir, tControladorDatos* Controlador, const QString& Titulo);
    // The field list: "In all fields", then the dataset's fields a user knows.
    void Llenar_Campos();
    // Whether the field of the current record (or of the row being looked at) holds the text.
    bool Coincide(const QString& Texto, const QString& Campo);
    // The rule itself. Texto is already upper-cased unless Sensible (case-sensitive).
    static bool Coincide_Valor(const QString& Texto, const QVariant& Valor, tTipoCampo Tipo, bool Exacto, bool Sensible);
    void Ejecutar_Busqueda();
    void Terminar_Busqueda();
    void Avisar_No_Encontrado();
    // The text of the last search (find again needs one).
    QString Texto_Buscado() const;

    bool Encontrado = false, Buscando = false, Cancelado = false;

    QComboBox* cbCampoBusqueda;
    QLabel* PanelTipoCampo;
    QComboBox* cbTextoBuscado;
    QCheckBox* chbTextoExacto;
    QCheckBox* chbCaseSensitive;
    QCheckBox* chbBuscarDesdeInicio;
    QProgressBar* ProgressBar;
    QFrame* PanelInfo;
    QLabel* Imagen;
    QLabel* LblInfo;
    QFrame* PanelDatos;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    void reject() override;

   protected:
    bool event(QEvent* E) override;
    void FormShow() override;
    void FormClose() override;

   private:
    void BtnAceptarClick();
    void cbCampoBusquedaClick();
    // Row-wise: the record of a row, -1 for group and footer rows.
    qint64 Registro_Fila(int Fila) const;
    // Looks at the fields of one record (the dataset's current one, or Registro of the rows).
    bool Examinar(const QString& Texto, qint64 Registro);
    // Handles the window's events now and then, so the bar moves and Cancel is seen.
    void Atender_Eventos();

    tDataset* m_dataset = nullptr;
    QPointer<tControladorDatos> m_controlador;
    bool m_repetir = false;
    bool m_por_filas = false;
    QStringList m_campos;  // parallel to cbCampoBusqueda; index 0 stands for all fields
    tMarcador m_marcador;
    int m_fila_inicio = -1;
    qint64 m_registro_examinado = -1;  // row-wise: the record whose values Coincide reads
    int m_ultimo_evento = 0;
    bool m_controles_desactivados = false;
};

// The one find window of the run; null before start-up created it.
extern TFormBuscarTexto* FormBuscarTexto;

// The list windows' find command: the find window on the list's dataset and grid.
void Buscar_Texto_Lista(tFormMdi& Lista, bool Repetir);
