// The edit dialog of a storage medium: its name, storage type, volume identification (taken from
// a mounted volume through the drive combo laid over the read-only field), label text, copies and
// notes on one page; its location (by name, by code or with the location picker) and a detailed
// location suggested from what other media of that location use, on the other.
#pragma once

#include "shell/FormBase.h"

#include <QStringList>
#include <QVariant>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDriveComboBoxEx;
class tConexion;
class tDBComboBox;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDBNumero;
class tDataset;
class tFuenteDatos;
struct tVolumen;

// The detailed locations that the media of a location use (all media's when Ubicacion is null),
// each once, without empty ones, sorted without regard to case.
QStringList Ubicaciones_Detalladas(tConexion& Conexion, const QVariant& Ubicacion);

class TFormEditarSoporte : public tFormBaseDialogo {
    Q_OBJECT
   public:
    enum tModoEdicion { meEditar = 1, meNuevo = 2, meBorrar = 3 };
    explicit TFormEditarSoporte(QWidget* Padre = nullptr);
    ~TFormEditarSoporte() override;

    int Editar_Registro(int Modo, const QString& Nombre = QString());
    int Modo_Edicion() const { return m_modo; }
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto);

    void Actualizar_Boton_Aceptar();
    void BtnAceptarClick();
    // Shows the drive combo over the identification and opens it, or hides it.
    void BtnEtiquetaClick();
    void BtnLimpiarEtiquetaClick();
    // Stores the identification of a volume (the drive combo's pick).
    void Asignar_Volumen(const tVolumen& V);
    void BtnSelecUbicacionClick();
    // Fills the detailed-location list when it is stale.
    void Cargar_Ubicaciones_Detalladas();
    bool Lista_Detallada_Obsoleta() const { return m_lista_obsoleta; }

    QTabWidget* PageControl = nullptr;
    QWidget *tsDatos = nullptr, *tsUbicacion = nullptr;
    tDBEdit* edNombre = nullptr;
    tDBLookupComboBox* luTipoSoporte = nullptr;
    QToolButton *BtnTipoSoporte = nullptr, *BtnLimpiarTipoSoporte = nullptr;
    tDBEdit* edIdentificacion = nullptr;
    QToolButton *BtnEtiqueta = nullptr, *BtnLimpiarEtiqueta = nullptr;
    TDriveComboBoxEx* DriveComboBox = nullptr;
    tDBMemo* mEtiqueta = nullptr;
    tDBNumero* edCopias = nullptr;
    tDBMemo* mNotas = nullptr;
    tDBEdit* edNombreUbicacion = nullptr;
    QGroupBox* gbUbicacion = nullptr;
    tDBLookupComboBox* luUbicacion = nullptr;
    QToolButton *BtnUbicaciones = nullptr, *BtnLimpiarUbicacion = nullptr;
    tDBLookupComboBox* luUbicacionCodigo = nullptr;
    QToolButton *BtnSelecUbicacion = nullptr, *BtnLimpiarCodigo = nullptr;
    tDBComboBox* cbUbicacion2 = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;

   public Q_SLOTS:
    void done(int Resultado) override;

   protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    tDataset* Dataset() const;
    bool Editando() const;
    void Elegir_Unidad();
    void Ocultar_Unidades();
    void Limpiar_Referencia(const char* Campo, QWidget* Control);
    void Marcar_Pagina_Ubicacion();
    void Ubicacion_Cambiada();
    bool Borrar_Registro();
    int m_modo = 0;
    bool m_mostrado = false;
    bool m_lista_obsoleta = true;
};
