// The picture viewer: the pictures of a list's records, one record at a time, in a modal
// window. It browses the list's dataset (every record, or only those with a picture), sizes the
// picture (real size, fitted to the window, fitted keeping its proportions), zooms it, moves a
// zoomed picture by dragging or with the arrow keys, shows it full screen, loads a picture from
// a file into the record, deletes it, saves it to a file and prints it. One viewer at a time.
#pragma once
#include "shell/FormBase.h"

#include <QPoint>
#include <QRect>

class QAction;
class QLabel;
class QToolBar;
class tDBNavigator;
class tDataset;
class tFuenteDatos;
class tImagen;

// The zoom levels 1 to 18, in percent.
extern const int NIVELES_ZOOM[18];
// The level after zooming in (Aumentar) or out from Nivel (0: not zoomed, Porcentaje then says
// how large the picture is shown now).
int Nivel_Zoom(int Nivel, int Porcentaje, bool Aumentar);

class TFormVerImagenes : public tFormBaseDialogo {
    Q_OBJECT
   public:
    TFormVerImagenes(tFuenteDatos* Fuente, const QString& Formato_Titulo, const QString& Campo_Titulo,
                     const QString& Campo_Imagen, const QString& Cabecera, const QString& Pie, bool Modificar);
    ~TFormVerImagenes() override;

    QToolBar* ToolBarVerImagenes = nullptr;
    tDBNavigator* DbNavigator = nullptr;
    // Set before the event filter can see them: events reach it while the window is built.
    QWidget* PnlImagen = nullptr;
    tImagen* Imagen = nullptr;
    QWidget* PnlBarraEstado = nullptr;
    QLabel *PnlTamano, *PnlFormato, *PnlZoom;
    QAction *AccImgAnterior, *AccImgSiguiente, *AccTamanoReal, *AccAjustarStretch, *AccAjustarAspectRatio,
        *AccPantallaCompleta, *AccAumentarZoom, *AccReducirZoom, *AccEliminarZoom, *AccCargarImagen, *AccSalvarImagen,
        *AccBorrarImagen, *AccImprimir, *AccSalir;

    tDataset* Dataset() const;
    int Nivel() const { return m_nivel; }
    // 0 real size, 1 fit to the window, 2 fit keeping proportions.
    int Modo_Tamano() const;

    // The after-scroll work: the record's picture, the caption and the commands' states.
    void Mostrar_Registro();
    // The commands, as their actions run them.
    void Imagen_Anterior_Siguiente(bool Siguiente);
    void Aplicar_Modo_Tamano();
    void Zoom(bool Aumentar);
    void Eliminar_Zoom();
    void Cargar_Imagen();
    void Cargar_Fichero(const QString& Fichero);
    void Salvar_Imagen();
    void Salvar_Fichero(const QString& Fichero);
    void Borrar_Imagen();
    void Imprimir();
    void Pantalla_Completa();
    // Moves the picture inside the panel, kept so that no border of a larger picture shows.
    void Mover_Imagen(QPoint Posicion);

   protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;
    bool event(QEvent* E) override;
    void changeEvent(QEvent* E) override;

   private:
    void Habilitar();
    void Barra_Estado();
    void Aplicar_Nivel();
    bool Hay_Imagen() const;
    void Guardar_Ajustes();
    tFuenteDatos* m_fuente;
    QString m_formato, m_campo_titulo, m_campo_imagen, m_cabecera, m_pie;
    bool m_modificar;
    int m_nivel = 0;
    bool m_arrastrando = false;
    QPoint m_inicio_imagen, m_inicio_panel;
    bool m_mostrado = false;
    int m_bytes = 0;
    bool m_ocho_bits = false;
    Qt::WindowStates m_estado_previo;
    QRect m_normal;
};

// Shows the viewer on the data source's records (nothing while one is open). Without a data
// source, or when its dataset has no such picture field, only a warning is shown. The
// dataset's after-scroll handler is the viewer's while it is open, and is put back and run once
// afterwards.
void Ver_Imagenes(tFuenteDatos* Fuente, const QString& Formato_Titulo, const QString& Campo_Titulo,
                  const QString& Campo_Imagen, const QString& Cabecera, const QString& Pie, bool Modificar);
// The open viewer, or null.
TFormVerImagenes* Visor_Imagenes_Abierto();
// Hands the viewer and the print dialog to the shared picture commands.
void Registrar_Visor_Imagenes();
