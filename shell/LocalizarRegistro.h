// The locate window: the user picks a record of a list by typing part of its title. It shows
// the titles of the list's table (with the list's own condition and filter), narrows them as
// the user types and gives back the key of the record chosen.
//
// Typing never rebuilds the SQL: the query is opened once and the typed text becomes its
// filter, a pause after the last keystroke (200 ms, 500 ms when the list's condition or filter
// brings all columns in). The typed text reaches the engine only as a bound value, its "%", "_"
// and "\" escaped, and both sides go through the engine's upper(): on SQLite our own function
// (a to z and the Spanish accented letters), on PostgreSQL the UTF-8 database's.
#pragma once

#include "shell/FormBase.h"

#include <memory>

class QLabel;

// The locate window's help context, set by the main window with the other commands' contexts.
extern int Contexto_Ayuda_Localizar;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QFrame;
class tBaseDatos;
class tQuery;
class tFormMdi;
class tModeloLocalizar;

class TFormLocalizarRegistro : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormLocalizarRegistro(QWidget* Padre = nullptr);
    ~TFormLocalizarRegistro() override;

    // Fills the window for one list (algorithm of the set-up): Condicion is the list's SQL
    // condition (program-made SQL), Filtro its active filter (SQL, used only when Filtrado).
    void Preparar(tBaseDatos& Base, const QString& Nombre_Lista, const QString& Tabla, const QString& Campo_Clave,
                  const QString& Campo_Titulo, const QString& Etiqueta_Titulo, const QString& Condicion,
                  bool Filtrado, const QString& Filtro, bool Es_Texto);
    qint64 Resultado() const { return m_resultado; }
    // The pause after the last keystroke before the list narrows.
    int Retardo() const;
    // The query behind the list (tests read its SQL).
    tQuery* Query() const { return m_query.get(); }

    QLineEdit* edTexto;
    QLabel* PanelNumReg;
    QTableView* GridDatos;
    QLabel* LblInfo;
    QFrame* PanelInfo;
    QFrame* PanelDatos;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    QTimer* Timer;

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void showEvent(QShowEvent* E) override;
    void FormShow() override;
    void FormClose() override;

   private:
    void Abrir_Lista();
    void Construir_Query();
    void Aplicar_Texto();
    void Mostrar_Cuenta();
    void BtnAceptarClick();
    // The title as the engine compares it.
    QString Expresion_Titulo() const;

    tBaseDatos* m_bd = nullptr;
    std::unique_ptr<tQuery> m_query;
    tModeloLocalizar* m_modelo;
    QString m_nombre_lista, m_tabla, m_campo_clave, m_campo_titulo, m_etiqueta, m_condicion, m_filtro;
    bool m_es_texto = true;
    bool m_abierta = false;
    qint64 m_resultado = -1;
    int m_cuenta_pedida = 0;
};

// Shows the locate window modally and gives the key chosen, -1 when none.
qint64 Localizar_Registro(tBaseDatos& Base, const QString& Nombre_Lista, const QString& Tabla,
                          const QString& Campo_Clave, const QString& Campo_Titulo, const QString& Etiqueta_Titulo,
                          const QString& Condicion, bool Filtrado, const QString& Filtro, bool Es_Texto);

// The list windows' locate command: the window on the list's function table, condition and
// filter. Installed as tFormMdi::Comando_Localizar at start-up.
qint64 Localizar_Registro_Lista(tFormMdi& Lista);
