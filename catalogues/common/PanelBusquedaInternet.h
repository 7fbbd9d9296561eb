// What the internet look-up dialogs (movies, CDs) share: the top panel, with the site combo over
// the search button and the dialog's own second control over the stop button, and the page of
// the matches, their list above the scroll box of the chosen one's details.
#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QWidget;

// A label with its component name.
QLabel* Etiqueta_Busqueda(QWidget* Padre, const char* Nombre, const QString& Texto);
// A value the service fills: selectable plain text, never translated; bold when asked.
QLabel* Valor_Busqueda(QWidget* Padre, const char* Nombre, bool Negrita, bool Ajustar = true);

struct tPanelBusquedaInternet {
    QFrame* Panel = nullptr;
    QComboBox* cbSitio = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QPushButton* BtnDetener = nullptr;
};
// The top panel: "&Sitio en internet" and the combo Nombre_Sitio (labelled by Etiqueta_Sitio)
// beside "&Buscar", Segundo labelled Texto_Segundo (label Etiqueta_Segundo) beside "&Detener";
// both buttons disabled until the dialog enables them.
tPanelBusquedaInternet Crear_Panel_Busqueda_Internet(QWidget* Padre, const char* Nombre_Panel, const char* Nombre_Sitio,
                                                     const char* Etiqueta_Sitio, QWidget* Segundo,
                                                     const char* Etiqueta_Segundo, const QString& Texto_Segundo);

struct tPaginaTitulos {
    QTabWidget* PageControl = nullptr;
    QWidget* tsTitulos = nullptr;
    QSplitter* Splitter = nullptr;
    QListWidget* lbTitulos = nullptr;
    QScrollArea* Datos = nullptr;
};
// The page control with the page "tsTitulos" captioned Titulo (the program writes the number of
// matches into it), the list "lbTitulos" at least Minimo_Lista high over the scroll box
// Nombre_Datos holding Detalles, split with the stretch factors given.
tPaginaTitulos Crear_Pagina_Titulos(QWidget* Padre, const QString& Titulo, const char* Nombre_Datos, QWidget* Detalles,
                                    int Minimo_Lista, int Estirar_Lista, int Estirar_Datos);
