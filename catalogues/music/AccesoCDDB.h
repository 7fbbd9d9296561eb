// The CD look-up: identifies the audio CD in one of the computer's drives on a CDDB server,
// lists the server's matches and shows the entry of the chosen one, which the album editor
// applies to the album and its songs when the dialog is accepted. There is no local cache and
// nothing is ever sent to the server but the disc's table of contents and the hello.
#pragma once

#include "catalogues/music/InfoAlbum.h"
#include "data/DiscoCddb.h"
#include "data/EntradaCddb.h"
#include "data/PeticionCddb.h"
#include "data/RespuestaCddb.h"
#include "platform/system/LectorCd.h"
#include "shell/FormBase.h"

#include <QEvent>
#include <QStringList>
#include <QVector>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class tClienteCddb;

class TFormAccesoCDDB : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormAccesoCDDB(QWidget* padre = nullptr);
    ~TFormAccesoCDDB() override;

    // What the album editor reads after acceptance.
    const trInfoAlbum& Datos_Album() const { return m_datos_album; }
    // 0 the song titles carry no artists, 1 performers, 2 composers.
    int Tipo_Artistas() const { return m_tipo_artistas; }
    bool Modificar_Campos() const;

    // Posted to itself once the matches are listed: reads the chosen one.
    static constexpr QEvent::Type Mensaje_Leer_Album = QEvent::Type(0x81D6);

    QComboBox* cbCDDB = nullptr;
    QComboBox* cbDrives = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QPushButton* BtnDetener = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsTitulos = nullptr;
    QSplitter* Splitter = nullptr;
    QListWidget* lbTitulos = nullptr;
    QScrollArea* sbDatos = nullptr;
    QLabel *LblTitulo = nullptr, *LblTituloOriginal = nullptr, *LblAnio = nullptr, *LblDuracion = nullptr,
           *LblEstilo = nullptr, *LblInterprete = nullptr, *LblNotas = nullptr, *LblCanciones = nullptr;
    QCheckBox* chbModificarCampos = nullptr;
    QGroupBox* rgArtistas = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // The dialog's state.
    QVector<trCoincidenciaCddb> Coincidencias;  // the matches listed (at most 100)
    QStringList Lineas_Entrada;                 // the entry being shown
    int Coincidencia_Elegida = 0;
    bool Hay_Disco = false;
    bool Mostrado = false;
    bool Pintado = false;
    bool Sitio_Cambiado = false;
    bool Entrada_Leida = false;
    QString Caption_Inicial;

    void cbDrivesChange();
    void cbCDDBChange();
    void BtnBuscarClick();
    void Buscar_Album();
    void BtnDetenerClick();
    void Mostrar_Coincidencias(const QVector<trCoincidenciaCddb>& Lista);
    void Leer_Album_Elegido();
    // Reads an entry into Datos, enabling the choice of artists when a song title reads
    // "artist / title".
    trEntradaCddb Analizar_Entrada(const QStringList& Lineas, trInfoAlbum& Datos);
    void BtnAceptarClick();

    // The disc last read from the selected drive and the exchange (tests shorten its time-outs).
    const trTocCd& Toc() const { return m_toc; }
    // The disc is being read on its own thread (a drive spinning up takes seconds): the window
    // stays responsive, the hourglass shows and Stop withdraws the read.
    bool Leyendo_Disco() const { return m_leyendo_disco; }
    const trDiscoCddb& Disco() const { return m_disco; }
    tClienteCddb* Cliente() const { return m_cliente; }

   protected:
    void FormShow() override;
    void FormClose() override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

   private:
    void Limpiar_Datos_Album();
    void Mostrar_Datos_Album();
    void Coincidencias_Recibidas(const QVector<trCoincidenciaCddb>& Lista, int Codigo);
    void Entrada_Recibida(const QStringList& Lineas);
    void Fallo_Recibido(int Tipo, const QString& Mensaje);
    void Elegir_Coincidencia(int Fila);
    void Avisar_Toc();
    // Reads the selected drive's table of contents away from the window's thread; Buscar goes on
    // with the search once the disc is read.
    void Leer_Disco(bool Buscar);
    void Disco_Leido(int Lectura, const trTocCd& Toc);
    void Continuar_Busqueda();
    void Mostrar_Albumes_Encontrados();
    trServidorCddb Servidor() const;

    // Shared with a read under way, which may outlive the dialog.
    std::shared_ptr<tLectorCd> m_lector;
    int m_lectura = 0;  // the disc read whose answer is awaited; a withdrawn one is dropped
    bool m_leyendo_disco = false;
    bool m_buscar_tras_lectura = false;
    bool m_avisar_lectura = false;
    tClienteCddb* m_cliente = nullptr;
    trTocCd m_toc;
    trDiscoCddb m_disco;
    trInfoAlbum m_datos_album;
    int m_tipo_artistas = 0;
    bool m_llenando_lista = false;
    int m_alto_lista = -1;  // the list height to set once laid out; -1 the default
};
