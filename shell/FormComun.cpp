// The shared-commands window: its creation, image lists, print styles, the size grip and the
// button glyphs. The actions and their relays are in ComunAcciones.cpp, the memo menu in
// ComunMemo.cpp.
#include "shell/FormComun.h"
#include "base/Configuracion.h"

#include "shell/EstilosImpresion.h"
#include "shell/IconosPrograma.h"
#include "base/ListasFunciones.h"
#include "shell/Principal.h"
#include "base/UtilFicheros.h"

#include <QAction>
#include <QTabWidget>
#include <QTabBar>
#include <QPointer>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>

Q_LOGGING_CATEGORY(lcComun, "tevo.shell.common", QtWarningMsg)

TFormComun* FormComun = nullptr;

// ---- Image lists.

tListaImagenes::tListaImagenes(int Ancho, int Alto, QObject* Padre) : QObject(Padre), m_ancho(Ancho), m_alto(Alto) {}

void tListaImagenes::Poner(int Indice, const QPixmap& Imagen) {
    if (Indice < 0) return;
    if (Indice >= Count()) m_imagenes.resize(size_t(Indice) + 1);
    m_imagenes[size_t(Indice)] = Imagen;
}

QPixmap tListaImagenes::Imagen(int Indice) const {
    return Indice >= 0 && Indice < Count() ? m_imagenes[size_t(Indice)] : QPixmap();
}

QIcon tListaImagenes::Icono(int Indice) const {
    const QPixmap p = Imagen(Indice);
    return p.isNull() ? QIcon() : QIcon(p);
}

bool tListaImagenes::Dibujar(int Indice, QPixmap& Destino) const {
    const QPixmap p = Imagen(Indice);
    if (p.isNull() || Destino.isNull()) return false;
    QPainter pintor(&Destino);
    pintor.drawPixmap(0, 0, p);
    return true;
}

namespace {
// The list windows' pictures by the image index their openers give (0: the modules' lists).
const std::pair<int, const char*> kIconosListas[] = {
    {0, "view-list-symbolic.symbolic"},
    {87, "printer"},           {62, "document-page-setup"},   {88, "package-x-generic"},
    {60, "user-info"},    {89, "bookmark-new"},          {90, "user-bookmarks"},
    {38, "preferences-desktop-locale"}, {85, "view-sort-ascending"}, {84, "starred"},
    {70, "user-home"},         {69, "text-x-generic"},        {73, "drive-removable-media"},
    {67, "media-optical"},     {65, "folder"},                {86, "x-office-document"},
    {63, "x-office-address-book"}, {61, "applications-internet"}, {59, "emblem-package"},
    {74, "mail-forward"},      {80, "x-office-presentation"}, {66, "insert-text"},
    {42, "computer"},          {81, "application-x-addon"},   {83, "system-users"},
    {82, "application-certificate"}, {94, "media-tape"},      {95, "audio-volume-high"},
    {92, "contact-new"},       {96, "folder-videos"},         {91, "camera-video"},
    {93, "applications-graphics"}, {97, "emblem-important"},  {100, "folder-music"},
    {101, "audio-headphones"}, {102, "address-book-new"},     {99, "audio-speakers"},
};

// The find-again picture: the find magnifier with a small forward arrow in its corner.
QPixmap Glifo_Buscar_Otra_Vez(int Ancho, int Alto) {
    QPixmap p = Imagen_Programa(QStringLiteral("edit-find"), Ancho, Alto);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    const int lado = qMin(Ancho, Alto) * 2 / 3;
    Icono_Programa(QStringLiteral("go-next")).paint(&pintor, QRect(Ancho - lado, Alto - lado, lado, lado));
    return p;
}

QPixmap Glifo_Grip() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    for (int fila = 0; fila < 3; ++fila)
        for (int col = 2 - fila; col < 3; ++col) {
            const int x = 4 + col * 4, y = 4 + fila * 4;
            pintor.fillRect(x, y, 2, 2, QColor(128, 128, 128));
            pintor.fillRect(x + 1, y + 1, 1, 1, Qt::white);
        }
    return p;
}

// Keeps a size grip in the bottom right corner of its panel whatever the panel's size.
class tAnclaGrip : public QObject {
   public:
    tAnclaGrip(QWidget* Panel, QWidget* Grip) : QObject(Grip), m_panel(Panel), m_grip(Grip) {
        Panel->installEventFilter(this);
        Colocar();
    }
    void Colocar() { m_grip->move(m_panel->width() - 16 - 1, m_panel->height() - 16 - 1); }
    bool eventFilter(QObject* O, QEvent* E) override {
        if (O == m_panel && E->type() == QEvent::Resize) Colocar();
        return false;
    }

   private:
    QWidget* m_panel;
    QWidget* m_grip;
};
}  // namespace

// Image indexes of the edition list used by the actions (the loan ones are the design's).
namespace IndicesEdicion {
constexpr int Ver = 0, Editar = 2, Crear = 3, Copiar = 4, Eliminar = 5, Informes = 6, Buscar = 7, RepBuscar = 8,
              Localizar = 9, BorrarDisponibles = 10, CerrarFuncion = 11, LimpiarCampo = 61, DevolverPrestamo = 73,
              Prestamos = 74, Canciones = 77;
}

TFormComun::TFormComun(QWidget* Padre) : QWidget(Padre), tFormBase(this) {
    setObjectName(QStringLiteral("FormComun"));
    // Never shown: neither a position of its own nor a place on the screen.
    fSinPosicionGuardada = true;
    FormComun = this;
    Crear_Imagenes();
    Crear_Acciones();
    Crear_Menus();

    // The print styles, as designed unless the program folder holds the user's set.
    m_estilos = std::make_unique<tEstilosImpresion>();
    m_estilos->Usar_Fichero(Fichero_Programa(QStringLiteral(".psm.ini"), false));
    if (QFileInfo::exists(m_estilos->Fichero()) && !m_estilos->Cargar())
        qCWarning(lcComun, "the print styles file %s is damaged: the designed styles are kept",
                  qPrintable(m_estilos->Fichero()));

    Preparar_Formulario();

    // Texts the program gives at creation, over the design's and their translation.
    AccLocalizar->setText(QStringLiteral("&Locate a record"));
    AccLocalizar->setToolTip(QStringLiteral("Locate a record"));
    AccLocalizar->setStatusTip(QStringLiteral("Locate a record by its description"));
    Marcar_Texto_Programa(AccLocalizar);
    OpcOrtografia->setTitle(QStringLiteral("Spelling"));
    OpcRevisarOrtografia->setText(QStringLiteral("Spell check"));
    OpcOpcionesOrtografia->setText(QStringLiteral("Options"));
    for (QObject* o : {static_cast<QObject*>(OpcOrtografia), static_cast<QObject*>(OpcRevisarOrtografia),
                       static_cast<QObject*>(OpcOpcionesOrtografia)})
        Marcar_Texto_Programa(o);
    if (FormPrincipal && FormPrincipal->AccPrestamos) {
        QAction* lista = FormPrincipal->AccPrestamos;
        AccPrestamosTodos->setToolTip(lista->toolTip());
        AccPrestamosTodos->setStatusTip(lista->statusTip());
    }
    m_estilos->Traducir_Nombres();
}

TFormComun::~TFormComun() {
    // The styles are saved as the design's manager does it: automatically, when they changed.
    if (m_estilos && m_estilos->Modificado() && !m_estilos->Guardar())
        qCWarning(lcComun, "the print styles could not be saved to %s", qPrintable(m_estilos->Fichero()));
    if (FormComun == this) FormComun = nullptr;
}

void TFormComun::Crear_Imagenes() {
    ilEdicion = new tListaImagenes(24, 18, this);
    ilEdicion->setObjectName(QStringLiteral("ilEdicion"));
    using namespace IndicesEdicion;
    const std::pair<int, const char*> edicion[] = {
        {Ver, "document-open"},        {Editar, "accessories-text-editor"},
        {Crear, "document-new"},       {Copiar, "edit-copy"},
        {Eliminar, "edit-delete"},     {Informes, "document-print-preview"},
        {Buscar, "edit-find"},         {Localizar, "go-jump"},
        {BorrarDisponibles, "user-trash-full"},
        {CerrarFuncion, "window-close"}, {LimpiarCampo, "edit-clear-symbolic.symbolic"},
        {DevolverPrestamo, "mail-reply-sender"}, {Prestamos, "mail-forward"},
        {Canciones, "audio-speakers"},
    };
    for (const auto& [indice, nombre] : edicion)
        ilEdicion->Poner(indice, Imagen_Programa(QString::fromLatin1(nombre), 24, 18));
    ilEdicion->Poner(RepBuscar, Glifo_Buscar_Otra_Vez(24, 18));

    // The list windows' icons by the image index their openers give; 0 stands for the modules.
    ilMenuPpal = new tListaImagenes(24, 18, this);
    ilMenuPpal->setObjectName(QStringLiteral("ilMenuPpal"));
    for (const auto& [indice, nombre] : kIconosListas)
        ilMenuPpal->Poner(indice, Imagen_Programa(QString::fromLatin1(nombre), 24, 18));

    ImgTransp = QPixmap(24, 18);
    ImgTransp.fill(Qt::transparent);
    ImgGripEd = Glifo_Grip();
    // The grip's hint is a design text of its own component, translated with the window.
    auto* grip = new QLabel(this);
    grip->setObjectName(QStringLiteral("ImgGripEd"));
    grip->setPixmap(ImgGripEd);
    grip->setToolTip(QStringLiteral("Se puede cambiar el tamaño del diálogo"));
    grip->hide();
}

void TFormComun::Poner_Grip(QWidget* Panel) {
    if (!Panel) return;
    // A working grip: dragging it resizes the dialog, which the picture alone never did here.
    auto* grip = new QSizeGrip(Panel);
    grip->setObjectName(QStringLiteral("ImgGrip"));
    grip->setFixedSize(16, 16);
    grip->setAttribute(Qt::WA_TranslucentBackground);
    if (auto* etiqueta = findChild<QLabel*>(QStringLiteral("ImgGripEd"))) {
        grip->setToolTip(etiqueta->toolTip());
        grip->setStatusTip(etiqueta->statusTip());
    }
    Marcar_Texto_Programa(grip);
    new tAnclaGrip(Panel, grip);
    grip->raise();
    grip->show();
}

bool TFormComun::Glyph_De_Lista(const tListaImagenes* Lista, int Indice, QPixmap& Glyph) const {
    Glyph = ImgTransp;
    return Lista && Lista->Dibujar(Indice, Glyph);
}

QIcon Icono_Lista_Funcion(quint8 Funcion) {
    // The icon itself, not the list's padded image: a button draws it sharp at its own size.
    for (const tAbridorLista& l : Abridores_Listas())
        if (l.Funcion == Funcion)
            for (const auto& [indice, nombre] : kIconosListas)
                if (indice == l.Imagen) return Icono_Programa(QString::fromLatin1(nombre));
    return QIcon();
}

void Preparar_PageControl_Info(QTabWidget* Paginas, bool Nombres_Pestanas) {
    if (!Paginas) return;
    const bool multilinea = Opciones.fPestanasMultilinea != 0;
    const Qt::TextElideMode elision = multilinea ? Qt::ElideRight : Qt::ElideNone;
    const int ultima = Paginas->count() - 1;
    QWidget* vacia = nullptr;
    if (Nombres_Pestanas)
        if (QWidget* w = Paginas->widget(ultima);
            w && w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            vacia = w;
    // A dialog shown again under the same options has its pages as they were: each setting, even
    // to the value it has, lays the tabs out again and stops and restarts the drawing of every
    // control on every page.
    const bool igual = Paginas->usesScrollButtons() == !multilinea && Paginas->elideMode() == elision &&
                       !Paginas->tabBar()->expanding() &&
                       (!Nombres_Pestanas || (Paginas->tabBar()->isVisibleTo(Paginas) == (Opciones.fNombresPestanas != 0) &&
                                              (!vacia || !Paginas->isTabVisible(ultima))));
    if (igual) return;
    QPointer<QWidget> foco = QApplication::focusWidget();
    QWidget* activa = Paginas->currentWidget();
    Paginas->setUpdatesEnabled(false);
    Paginas->setUsesScrollButtons(!multilinea);
    Paginas->setElideMode(elision);
    Paginas->tabBar()->setExpanding(false);
    if (Nombres_Pestanas) {
        Paginas->tabBar()->setVisible(Opciones.fNombresPestanas != 0);
        if (vacia) Paginas->setTabVisible(ultima, false);
    }
    if (activa && Paginas->currentWidget() != activa) Paginas->setCurrentWidget(activa);
    Paginas->setUpdatesEnabled(true);
    Paginas->update();
    if (foco && foco->isVisible() && foco->isEnabled() && foco != QApplication::focusWidget()) foco->setFocus();
}
