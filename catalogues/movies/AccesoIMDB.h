// The movie look-up: searches a title in the movie database's web service, lists the matches,
// shows the chosen movie's details and cover, and on acceptance hands them to the movie editor,
// which imports them (ImportarPelicula.h). Requests run while the window goes on: the hourglass
// shows, "Stop" withdraws a request at once, and every failure is told by its cause.
#pragma once

#include "data/ClienteTmdb.h"
#include "data/RespuestaTmdb.h"
#include "shell/FormBase.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QFrame;
class tVistaWebPeliculas;

class TFormAccesoIMDB : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormAccesoIMDB(QWidget* Padre = nullptr);
    ~TFormAccesoIMDB() override;

    QFrame* PanelDatos = nullptr;
    QComboBox* cbIMDB = nullptr;
    QLineEdit* edTitulo = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QPushButton* BtnDetener = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsTitulos = nullptr;
    tVistaWebPeliculas* tsWeb = nullptr;  // the chosen movie's web page
    QListWidget* lbTitulos = nullptr;
    QSplitter* Splitter = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* ImgInfo = nullptr;
    QLabel* LblTamanoImagen = nullptr;
    QLabel *LblTitulo = nullptr, *LblTituloOriginal = nullptr, *LblAnio = nullptr, *LblDuracion = nullptr,
           *LblGenero = nullptr, *LblNacionalidad = nullptr, *LblClasificacion = nullptr, *LblDirector = nullptr,
           *LblProductor = nullptr, *LblPuntuacion = nullptr, *LblReparto = nullptr, *LblGuion = nullptr,
           *LblMusica = nullptr, *LblFotografia = nullptr, *LblVestuario = nullptr, *LblMontaje = nullptr,
           *LblDireccionArtistica = nullptr, *LblEfectosEspeciales = nullptr, *LblEstudio = nullptr,
           *LblDistribuidora = nullptr, *LblSinopsis = nullptr;
    QFrame* PanelOpciones = nullptr;
    QCheckBox *chbModificarCampos = nullptr, *chbDescargarImagen = nullptr, *chbReducirImagen = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;

    // The dialog's state.
    QString Titulo_Ventana;
    bool Primera_Pintura = false;
    QStringList Lista_Titulos, Lista_Direcciones;
    bool Modo_Detalles = false;
    bool Detalles_Cargados = false;
    QByteArray Respuesta;
    trDetallesTmdb Detalles;     // the 21 texts shown
    QString Web_Pelicula;        // the chosen movie's page address
    QByteArray Caratula;         // the cover's bytes as downloaded (a decodable picture)
    QImage Imagen_Caratula;      // the same decoded
    bool Hay_Caratula = false;
    QString Web_Registro;        // input: the record's present web address

    tClienteTmdb* Cliente() const { return m_cliente; }

    void BtnBuscarClick();
    void Navegar_Pagina(const QString& Direccion);
    void Terminar_Peticion();
    void Mostrar_Resultados();
    void lbTitulosClick();
    void Cargar_Detalles();
    void Mostrar_Detalles();
    void BtnDetenerClick();
    void edTituloChange();
    void cbIMDBChange();
    // The web page tab shown: the chosen movie's page is loaded there; the details stay as shown.
    void PageControlChange();
    void BtnAceptarClick();

    // Whether two page addresses name the same page: equal but for the letter case and for an
    // older "http://" form of one of them.
    static bool Misma_Pagina(const QString& A, const QString& B);

   protected:
    void FormShow() override;
    void FormClose() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

   private:
    void Limpiar_Detalles();
    void Respuesta_Recibida(int Tipo, const QByteArray& Cuerpo);
    void Fallo_Recibido(int Tipo, const QString& Mensaje);
    void Caratula_Recibida(const QByteArray& Cuerpo);
    // Details shown: the choice may be accepted.
    void Detalles_Listos();
    void Inactivo();

    tClienteTmdb* m_cliente = nullptr;
    bool m_llenando = false;
    bool m_mostrado = false;
    bool m_leidos = false;  // the details answer was read (the cover may still be on its way)
};
