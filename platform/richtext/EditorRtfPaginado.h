// The word processor's rich-text control: a text editor that shows its document the way it
// prints. The document is laid out in pages of its paper and margins and shown as sheets one
// below the other (page layouts), as the text areas of the pages with a mark where each page
// ends, or as one running text (normal layout); at any zoom, as a real scale of the page, not a
// bigger font. Its own documents are the body, the header and the footer; one of them is the
// edited area. Around the text it shows, on request, paragraph ends and spaces, bookmark
// marks, object codes, the gridlines of tables without borders, hidden text, a background
// picture and a watermark; in full page layout the header and footer on their pages.
//
// Editing is QTextEdit's own (keys, mouse, selection, undo, clipboard, drag and drop, input
// methods); this control draws the document itself and turns the mouse's and the view's
// coordinates into the document's. Its own are what the mouse does to tables and pictures
// (column borders dragged, a selected picture moved or resized by its handles) and the links
// made of addresses as they are typed. The layout may be done on the printer's measures
// (WYSIWYG), so lines break on screen where they break on paper.
#pragma once

#include "platform/richtext/ArrastreRtf.h"
#include "platform/richtext/DatosDocRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QTextEdit>
#include <memory>

class tPaginadorRtf;

struct tVistaRtf {
    bool Caracteres = false;   // paragraph ends, line breaks, spaces, tabs
    bool Marcadores = false;   // bookmark marks
    bool Anclas = false;       // anchors of pictures and the codes of fields and objects
    bool Cuadricula = true;    // gridlines of tables without borders
    bool Ocultos = false;      // hidden text
    bool Marca_Agua = false;
    bool Fondo = false;        // the background picture behind the pages
};

class tEditorRtfPaginado : public QTextEdit {
    Q_OBJECT
   public:
    enum tDiseno { Normal = 0, Normal_Saltos = 1, Diseno_Pagina = 2, Pagina_Completa = 3 };
    enum tZoomAuto { Sin_Zoom_Auto = 0, Ancho_Pagina = 1, Pagina_Entera = 2 };
    enum tArea { Area_Cuerpo = 0, Area_Cabecera = 1, Area_Pie = 2 };

    explicit tEditorRtfPaginado(QWidget* Padre = nullptr);
    ~tEditorRtfPaginado() override;

    QTextDocument* Documento_Cuerpo() const { return m_docs[0]; }
    QTextDocument* Documento_Cabecera() const { return m_docs[1]; }
    QTextDocument* Documento_Pie() const { return m_docs[2]; }

    tArea Area() const { return m_area; }
    void Fijar_Area(tArea Area);

    // The body's page; setting it lays the document out again.
    tPaginaRtf Pagina() const;
    void Fijar_Pagina(const tPaginaRtf& Pagina);
    tImpresionCabecera Impresion_Cabecera() const;
    void Fijar_Impresion_Cabecera(tImpresionCabecera Modo);

    tDiseno Diseno() const { return m_diseno; }
    // The layout and the space left of the page (the horizontal offset).
    void Fijar_Diseno(tDiseno Diseno, int Desplazamiento);
    int Zoom() const { return m_zoom; }
    void Fijar_Zoom(int Porcentaje);
    tZoomAuto Zoom_Auto() const { return m_zoom_auto; }
    void Fijar_Zoom_Auto(tZoomAuto Zoom);
    bool Ajuste_Linea() const { return m_ajuste; }
    void Fijar_Ajuste_Linea(bool Ajustar);
    bool Wysiwyg() const { return m_wysiwyg; }
    void Fijar_Wysiwyg(bool Wysiwyg);
    const tVistaRtf& Vista() const { return m_vista; }
    void Fijar_Vista(const tVistaRtf& Vista);
    void Fijar_Imagen_Fondo(const QImage& Imagen) { m_fondo = Imagen; viewport()->update(); }
    void Fijar_Marca_Agua(const QImage& Imagen) { m_marca_agua = Imagen; viewport()->update(); }

    // Lays the documents out again at once.
    void Reformatear();

    // Pages of the body and the page (from 1) the cursor is on.
    int Paginas() const;
    int Pagina_Actual() const;
    int Pagina_De_Posicion(int Posicion) const;
    // Moves the cursor to the start of a page (from 1) of the body.
    void Ir_A_Pagina(int Pagina);

    // The view's scale: view pixels per layout unit.
    qreal Escala() const;
    // Layout units per twip of the document's layout.
    qreal Unidades_Por_Twip() const;
    // The sheet of a page (from 0) in viewport coordinates (the band shown, in the layouts
    // that show only the text area); empty when the page is not shown as a sheet.
    QRectF Rect_Hoja(int Pagina) const;
    // Where the text of the cursor's page starts (its left margin) in the viewport, and where a
    // point of the document's width shows there.
    qreal X_Inicio_Texto() const;
    // The cursor's page (or band) from top to bottom in the viewport, and its text area.
    QRectF Rect_Hoja_Actual() const;
    // Where a rectangle of the edited document shows in the viewport.
    QRectF Doc_A_Vista(const QRectF& Rect) const;
    QPointF Vista_A_Doc(const QPointF& Punto) const;
    QTextCursor Cursor_En(const QPoint& Punto) const;
    QString Enlace_En(const QPoint& Punto) const;
    QRect Rect_Cursor() const;

    // Draws a page (from 0) of the body, as it prints, scaled into Destino (thumbnails).
    void Dibujar_Pagina(QPainter& P, int Pagina, const QRectF& Destino);

    // Moves the view so that the cursor shows.
    void Asegurar_Cursor_Visible();

    // Web and e-mail addresses typed into the text become links (off until asked for).
    bool Detectar_Enlaces() const { return m_detectar_enlaces; }
    void Fijar_Detectar_Enlaces(bool Detectar) { m_detectar_enlaces = Detectar; }
    // The picture that is the whole selection (its position), or -1.
    int Imagen_Seleccionada() const;
    // The handles of the selected picture in the viewport, clockwise from the top left corner;
    // none when no picture is selected or the document is read-only.
    QVector<QRectF> Asas_Imagen() const;

   Q_SIGNALS:
    void Zoom_Cambiado(int Porcentaje);
    void Area_Cambiada(int Area);
    // The pages or the cursor's page changed (the count is known again).
    void Pagina_Cambiada(int Actual, int Paginas);
    // The view moved, zoomed or was laid out again: rulers and side panels follow.
    void Vista_Cambiada();
    // Files were dropped on the document (local files only).
    void Ficheros_Soltados(const QStringList& Ficheros);

   protected:
    void paintEvent(QPaintEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void showEvent(QShowEvent* E) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseDoubleClickEvent(QMouseEvent* E) override;
    void wheelEvent(QWheelEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    void dragEnterEvent(QDragEnterEvent* E) override;
    void dragMoveEvent(QDragMoveEvent* E) override;
    void dropEvent(QDropEvent* E) override;
    void focusInEvent(QFocusEvent* E) override;
    void focusOutEvent(QFocusEvent* E) override;
    void timerEvent(QTimerEvent* E) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery Consulta) const override;
    bool canInsertFromMimeData(const QMimeData* Datos) const override;
    void insertFromMimeData(const QMimeData* Datos) override;

   private Q_SLOTS:
    void Tamano_Documento_Cambiado();
    void Asegurar_Visible(const QRectF& Rect);
    void Actualizar();

   private:
    // Tab and Shift+Tab in a table: to the next or previous cell (a row added after the last).
    // False when the cursor is in no table.
    bool Mover_Celda(bool Adelante);
    // A stretch of the edited document shown as one whole: a page, a page's text area, or the
    // whole running text.
    struct tBanda {
        QRectF Doc;   // in layout units
        QPointF Vista;  // its top left corner in the content (before scrolling), view pixels
        int Pagina = -1;
    };
    void Preparar_Documento(QTextDocument* D);
    void Disponer();
    void Calcular_Bandas();
    void Actualizar_Barras();
    bool Paginado() const;
    qreal Escala_100() const;
    QPointF Desplazamiento() const;
    int Banda_En(const QPointF& Contenido) const;
    QPointF A_Evento(const QPointF& Vista) const;
    void Comprobar_Pagina();
    void Dibujar_Marcas(QPainter& P, const QRectF& Recorte);
    void Dibujar_Cuadricula(QPainter& P, const QRectF& Recorte);
    void Dibujar_Cabeceras(QPainter& P, const tBanda& B);
    QAbstractTextDocumentLayout::PaintContext Contexto(const QRectF& Recorte) const;
    tPaginadorRtf* Paginador() const;
    // What the mouse drags, from the press to the release.
    enum tArrastre { Sin_Arrastre, Arrastre_Columna, Arrastre_Tamano, Arrastre_Imagen };
    struct tEstadoArrastre {
        tArrastre Tipo = Sin_Arrastre;
        QPointF Inicio, Actual;   // viewport
        tBordeColumnaRtf Borde;
        int Posicion = -1;        // the picture
        int Asa = -1;             // the handle held, 0 to 7 clockwise from the top left
        QRectF Rect;              // the picture where it was, in the viewport
        bool Movido = false;      // past the drag distance
    };
    bool Empezar_Arrastre(const QPointF& Punto);
    void Terminar_Arrastre();
    QRectF Rect_Redimensionado(const tEstadoArrastre& A) const;
    void Dibujar_Arrastre(QPainter& P);
    void Cursor_Raton(const QPointF& Punto);

    QTextDocument* m_docs[3] = {};
    QObject* m_control = nullptr;
    tArea m_area = Area_Cuerpo;
    tDiseno m_diseno = Pagina_Completa;
    int m_desplazamiento = 16;
    int m_zoom = 100;
    tZoomAuto m_zoom_auto = Sin_Zoom_Auto;
    bool m_ajuste = false;
    bool m_wysiwyg = false;
    tVistaRtf m_vista;
    QImage m_fondo, m_marca_agua;
    QVector<tBanda> m_bandas;
    QSizeF m_contenido;
    bool m_disponiendo = false;
    QBasicTimer m_parpadeo;
    bool m_cursor_visible = false;
    int m_pagina_vista = 0, m_paginas_vista = 0;
    // The pages of the body laid out apart, for the layouts that show no pages.
    mutable std::unique_ptr<tPaginadorRtf> m_paginador;
    mutable int m_revision_paginador = -1;
    bool m_detectar_enlaces = false;
    tEstadoArrastre m_arrastre;
    bool m_cursor_propio = false;  // the mouse pointer is one this control set over a border or handle
};
