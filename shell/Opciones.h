// The program options dialog: every user setting of the configuration record on pages by
// subject. It edits the record in memory in place; OK writes the options file, any other close
// puts back the copy taken when the dialog was shown, so nothing the user tried survives a
// Cancel (the password buttons and the reset buttons included).
#pragma once

#include "shell/FormBase.h"
#include "base/trOpciones.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class tLabelTevo;

// ---- The rules between a control's text and its field.
// The server port: a text that is not a number stores 0. Valido is False for a number outside
// 1..65535 (a port the connection could never use).
int Puerto_De_Texto(const QString& Texto, bool* Valido = nullptr);
// The loan days that count as due soon: not a number 7, below 1 gives 1.
int Dias_Prestamo_De_Texto(const QString& Texto);
// The connection kind's radio item and its field: item 0 stores 0 (local network), item 1
// stores 6 (internet); any stored value but 0 shows item 1.
int Tipo_Conexion_De_Item(int Item);
int Item_De_Tipo_Conexion(int Tipo);
// The movie search site shown for a stored index: an index not below the item count shows
// item 0; a negative one shows no item (-1).
int Item_Sitio_Peliculas(int Indice, int Elementos);

class TFormOpciones : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormOpciones(QWidget* Padre = nullptr);
    ~TFormOpciones() override;

    // The record as it was when the dialog was shown (put back unless OK).
    const trOpciones& Copia() const { return m_copia; }
    // Fills every control from the record (changes not yet stored are dropped).
    void Rellenar_Controles();
    // Copies every control into the record by the rules of the field table.
    void Guardar_Controles();
    void Actualizar_Estados();

    QTabWidget *PageControl, *pcFunciones, *pcApariencia;
    QWidget *tsServidor, *tsGeneral, *tsVentanas, *tsApariencia, *tsDirectorios, *tsInicio, *tsSeguridad;
    QWidget *tsTodas, *tsPeliculas, *tsMusica, *tsAgenda, *tsPrestamos, *tsCamposReferenciados, *tsInformes;
    QWidget *tsFuentes, *tsColores;
    // Servidor
    QLineEdit *edHost, *edIP, *edPuerto, *edUsuario;
    QGroupBox* rgTipoConexion;
    QRadioButton *rbRedLocal, *rbInternet;
    // General
    QCheckBox *chbBotonera, *chbNombresBotones, *chbBarraModulosAbiertos, *chbBarraEstado, *chbShowHint,
        *chbBarraTareas, *chbIconizarInicio, *chbAvisarDatosInseguros;
    tLabelTevo* LblPosBotonera;
    QComboBox* cbPosBotonera;
    QGroupBox* rgVentanaIni;
    // Ventanas
    QCheckBox *chbPosicionVentanas, *chbParamVentanas, *chbGridsBold, *chbWrapToolBars, *chbDibujarGradiente,
        *chbPanelTitulo, *chbMaximizarMemos, *chbVerTabsInfo, *chbCambiarVentanaInfo, *chbVerRegBorrar,
        *chbConfirmarBorrar;
    QComboBox *cbWebIMDB, *cbCampoIMDB;
    QLineEdit* edClaveIMDB;
    QLineEdit *edServidorCDDB, *edServidorCDDBAdicional, *edServidorCDDBPuerto, *edCorreoCDDB;
    // Shown while the look-up's server is asked over plain HTTP.
    QLabel* LblCifradoCDDB;
    QLineEdit *edPoblacionDef, *edProvinciaDef;
    QComboBox* luPais;
    QPushButton* BtnLimpiarPais;
    QLineEdit* edDiasPrestamoProximo;
    QGroupBox *rgEdicionLookup, *rgFiltroLookup;
    QCheckBox *chbTextoUsrCabInformes, *chbTextoUsrPieInformes;
    QLineEdit *edTextoUsrCabInformes, *edTextoUsrPieInformes;
    // Apariencia
    QLineEdit *edFontForms, *edFontCabeceraGrids, *edFontGrids, *edFontEdicion, *edFontEdicionMemo, *edFontInfo,
        *edFontImp, *edFontMemoImp;
    QLineEdit *edColorTextoResaltado, *edColorGrids, *edColorEspecialGrids, *edColorCamposConFoco,
        *edColorControlesInfo;
    QPushButton *BtnInicializarApariencia, *BtnInicializarFuentes, *BtnInicializarColores, *BtnPropagarFontForms;
    // Directorios
    QLineEdit* edDirBackup;
    QPushButton* BtnBuscarDirBackup;
    // Inicio
    QGroupBox *rgInicioProg, *gbAvisarBackup;
    QCheckBox* chbAvisarBackup;
    QLabel *LblDiasBackup1, *LblDiasBackup2;
    QSpinBox* seDiasBackup;
    // Seguridad
    QGroupBox *gbPassword, *gbEncriptar;
    QCheckBox *chbPasswordGeneral, *chbPasswordRestaurar, *chbPasswordOpciones, *chbPasswordSeguridad,
        *chbEmpaquetarDatos;
    QLabel* LblEncriptar;
    QPushButton *BtnPassword, *BtnEliminarPassword;
    // Buttons
    QPushButton *BtnAceptar, *BtnCancelar, *BtnDefecto;

    void BtnAceptarClick();
    void BtnDefectoClick();
    // Kind 0 appearance, 1 fonts, 2 colours.
    void Inicializar_Apariencia(int Tipo);
    void BtnPropagarFontFormsClick();
    void BtnPasswordClick();
    void BtnEliminarPasswordClick();

   protected:
    void showEvent(QShowEvent* e) override;
    void done(int Resultado) override;
    bool eventFilter(QObject* o, QEvent* e) override;

   private:
    void Cambio_Pagina();
    void Aviso_Borrado();
    void Cambio_Encriptar();
    void Cambio_Password_General();
    void Elegir_Fuente(QLineEdit* Campo);
    void Elegir_Color(QLineEdit* Campo);
    void Mostrar_Fuentes();
    void Mostrar_Color(QLineEdit* Campo, uint32_t Color);
    void Cargar_Paises();

    trOpciones m_copia{};
    QWidget* m_pagina_actual = nullptr;
    bool m_seguridad_pasada = false;
    QString m_password_nueva;  // set in this showing, taken by the session on acceptance
    bool m_rellenando = false;
    bool m_mostrado = false;
    bool m_cerrado = false;
    std::array<QLineEdit*, 8> m_fuentes{};
    std::array<QLineEdit*, 5> m_colores{};
};
