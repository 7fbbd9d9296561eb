// The configuration record: every user setting of the collection manager in one fixed-size
// record of 15,999 bytes, stored byte for byte as the options file. Offsets are binding
// (options files stay interchangeable), so each field is checked against its offset below.
// Other units read and write the fields directly through the global Opciones.
#pragma once

#include "base/trConexionServidor.h"
#include "platform/system/TiposBinarios.h"
#include "base/InfoFuente.h"

#include <cstddef>

// Saved state of a list window with a filter bar; the windows own the meaning of the keys.
// A window sets Marcador to 255 when it closes and restores its block only when it is not 0.
struct trVentanaLibros {                 // 7394-7914
    tByte Marcador;                      // 7394
    tFlag fBarraFiltro;                  // 7395
    tByte bPaginaInfo;                   // 7396
    tPalabra wAlturaPanel;               // 7397
    tEntero iAutor;                      // 7399
    tEntero iMateria;                    // 7403
    tEntero iGrupo;                      // 7407
    tEntero iEstado;                     // 7411
    tEntero iAnio;                       // 7415
    tCadenaCorta<30> sFiltroTitulo;      // 7419
    tBloque<465> Reservado;              // 7450-7914
};
struct trVentanaRevistas {               // 7915-8435
    tByte Marcador;
    tFlag fBarraFiltro;
    tByte bPaginaInfo;
    tPalabra wAlturaPanel;
    tEntero iTipoRevista;                // 7920
    tEntero iMateria;                    // 7924
    tEntero iGrupo;                      // 7928
    tEntero iEstado;                     // 7932
    tEntero iAnio;                       // 7936
    tCadenaCorta<30> sFiltroTitulo;      // 7940
    tBloque<465> Reservado;
};
struct trVentanaPeliculas {              // 8436-8968
    tByte Marcador;
    tFlag fBarraFiltro;
    tByte bPaginaInfo;
    tPalabra wAlturaPanel;
    tEntero iActividadDirector;          // 8441
    tEntero iDirector;                   // 8445
    tEntero iActividadActor;             // 8449
    tEntero iActor;                      // 8453
    tEntero iGenero;                     // 8457
    tEntero iAnio;                       // 8461
    tEntero iEstado;                     // 8465
    tCadenaCorta<30> sFiltroTitulo;      // 8469
    tBloque<469> Reservado;              // 8500-8968
};
struct trVentanaMusica {                 // 8969-9489
    tByte Marcador;
    tFlag fBarraFiltro;
    tByte bPaginaInfo;
    tPalabra wAlturaPanel;
    tEntero iActividad1;                 // 8974
    tEntero iPersona1;                   // 8978
    tEntero iActividad2;                 // 8982
    tEntero iPersona2;                   // 8986
    tEntero iEstilo;                     // 8990
    tEntero iAnio;                       // 8994
    tEntero iEstado;                     // 8998
    tCadenaCorta<30> sFiltroTitulo;      // 9002
    tBloque<457> Reservado;              // 9033-9489
};
struct trVentanaProgramas {              // 9490-10010
    tByte Marcador;
    tFlag fBarraFiltro;
    tByte bPaginaInfo;
    tPalabra wAlturaPanel;
    tEntero iTipoPrograma;               // 9495
    tEntero iFabricante;                 // 9499
    tEntero iGrupo;                      // 9503
    tEntero iEstado;                     // 9507
    tEntero iAnio;                       // 9511
    tCadenaCorta<30> sFiltroTitulo;      // 9515
    tBloque<465> Reservado;
};
struct trVentanaPrestamos {              // 10011-10520
    tByte Marcador;
    tByte Reservado1;
    tEntero iFuncion;                    // 10013
    tEntero iEstado;                     // 10017
    tBloque<500> Reservado;
};
struct trVentanaArticulos {              // 10521-11030
    tByte Marcador;
    tByte Reservado1;
    tEntero iTipoRevista;                // 10523
    tEntero iEstado;                     // 10527
    tBloque<500> Reservado;
};
struct trVentanaAgendaActividad {        // movie people 11118-11623, music people 12148-12653
    tByte Marcador;
    tByte Reservado1;
    tEntero iActividad;                  // +2
    tBloque<500> Reservado;
};
struct trDialogoBusquedaPeliculas {      // 11624-12139
    tByte Marcador;
    tEntero iSitio;                      // 11625
    tEntero iCampoBusqueda;              // 11629
    tFlag fReemplazarCampos;             // 11633
    tFlag fDescargarCaratula;            // 11634
    tFlag fReducirCaratula;              // 11635
    tEntero iAlturaLista;                // 11636
    tBloque<500> Reservado;
};
struct trVentanaCanciones {              // 12654-13174
    tByte Marcador;
    tFlag fBarraFiltro;                  // 12655
    tBloque<3> Reservado1;
    tEntero iActividad1;                 // 12659
    tEntero iPersona1;                   // 12663
    tEntero iActividad2;                 // 12667
    tEntero iPersona2;                   // 12671
    tEntero iEstilo;                     // 12675
    tEntero iAnio;                       // 12679
    tEntero iEstado;                     // 12683
    tCadenaCorta<30> sFiltroTitulo;      // 12687
    tBloque<457> Reservado;              // 12718-13174
};
struct trDialogoCddb {                   // 13175-13690
    tByte Marcador;
    tEntero iServidor;                   // 13176
    tEntero iUnidad;                     // 13180
    tFlag fReemplazarCampos;             // 13184
    tBloque<2> Reservado1;
    tEntero iAlturaLista;                // 13187
    tCadenaCorta<100> sCorreoCddb;       // 13191: the user's e-mail address, named in every request
    tBloque<399> Reservado;
};

struct trOpciones {
    // ---- Protected block 0-693: kept by the options dialog's Defaults button.
    tCadenaCorta<4> sVersion;            // 0: version of the program that last wrote the file
    tFlag fEncriptarDatos;               // 5: store the data files encrypted when the program closes
    tFlag fPasswordInicio;               // 6: ask the start-up password
    tFlag fPasswordBandeja;              // 7: ask the password when restored from the tray
    tFlag fPasswordOpciones;             // 8: ask the password before the options dialog
    tFlag fPasswordSeguridad;            // 9: ask the password before the security page
    tEntero iNumEjecuciones;             // 10: run counter; 1 is the first run
    tBloque<20> Reservado14;             // 14-33
    tFlag fPasswordGuardado;             // 34: a start-up password is stored
    tCadenaCorta<50> sPassword;          // 35: earlier versions' scrambled password; now random bytes
    tBloque<56> VerificadorPassword;     // 86-141: the start-up password's verifier (VerificadorClave.h)
    tBloque<21> Reservado142;            // 142-162
    tDoble dUltimoBackup;                // 163: date of the last backup (0 never)
    tDoble dUltimaConexion;              // 171: date of the last server connection (0 never)
    tBloque<515> Reservado179;           // 179-693

    // ---- General options, data folder, report font.
    tByte bInicioWindows;                // 694: 0 from the menu only, 1 every session, 2 if running at logoff
    tFlag fRecordarPosiciones;           // 695: remember window positions and sizes
    tFlag fRecordarParametros;           // 696: remember filters, pages, choices and grid layouts
    tFlag fVerBarraHerramientas;         // 697
    tFlag fVerTextosBarra;               // 698: captions of the main toolbar's buttons
    tFlag fVerBarraEstado;               // 699
    tFlag fResaltarTexto;                // 700: highlight important text in the data areas
    tFlag fMemoAmpliado;                 // 701: double click on a memo opens it enlarged
    tByte bNombreBackup;                 // 702: the backup window's last file-name choice
    tFlag fVerDatosBorrado;              // 703: show the record before it is deleted
    tFlag fAvisoDatosInseguros;          // 704: warn at close when the data is not encrypted
    tFlag fVerSugerencias;               // 705: show hints
    tFlag fRecordarBackup;               // 706: backup reminder at start-up
    tFlag fPermitirBandeja;              // 707: allow minimising to the tray
    tFlag fIniciarEnBandeja;             // 708: start minimised to the tray
    tFlag fPanelTitulo;                  // 709: title panel in the list windows
    tFlag fNombresPestanas;              // 710: tab names of the information pages
    tEntero iDiasBackup;                 // 711: days after the last backup before the reminder
    tByte bPosicionBarra;                // 715: main toolbar 1 top, 2 bottom, 3 left, 4 right
    tFlag fBarrasMultilinea;             // 716: toolbars wrap their buttons
    tCadenaCorta<255> sDirectorioDatos;  // 717: the data folder
    tFlag fConfirmarBorrado;             // 973: confirm before a record is deleted
    trInfoFuente fuImpresion;            // 974: general font of reports
    tBloque<256> Reservado1090;          // 1090-1345
    trConexionServidor Conexion;         // 1346-1657: the saved server connection
    tBloque<512> Reservado1658;          // 1658-2169

    // ---- Folders, report texts, colours, fonts.
    tCadenaCorta<255> sDirImagenes;      // 2170: last folder of the picture viewer's load dialog
    tFlag fTextoCabecera;                // 2426: print the user's text at the top right of reports
    tCadenaCorta<50> sTextoCabecera;     // 2427
    tFlag fTextoPie;                     // 2478: print the user's text at the bottom left of reports
    tCadenaCorta<50> sTextoPie;          // 2479
    tBloque<256> Reservado2530;          // 2530-2785
    tCadenaCorta<255> sDirFicheros;      // 2786: last folder of the item editors' file button
    tEntero cTextoResaltado;             // 3042: colours 0x00BBGGRR
    tEntero cGrids;                      // 3046
    tEntero cColumnasEspeciales;         // 3050
    tEntero cCamposInfo;                 // 3054
    tEntero cCampoFoco;                  // 3058
    tBloque<500> Reservado3062;          // 3062-3561
    trInfoFuente fuGeneral;              // 3562: general font of all windows
    trInfoFuente fuCabeceraGrids;        // 3678
    trInfoFuente fuGrids;                // 3794
    trInfoFuente fuEdicion;              // 3910
    trInfoFuente fuCamposInfo;           // 4026
    trInfoFuente fuMemosImpresion;       // 4142
    tCadenaCorta<255> sDirBackup;        // 4258: the backup folder
    // Reserved block 4514-5037: set by the defaults, read by nobody.
    tFlag fReservado4514;
    tCadenaCorta<255> sReservado4515;
    tFlag fReservado4771;
    tCadenaCorta<255> sReservado4772;
    tEntero iReservado5028;
    tFlag fReservado5032;
    tFlag fReservado5033;
    tFlag fReservado5034;
    tFlag fReservado5035;
    tFlag fReservado5036;
    tFlag fReservado5037;
    tBloque<500> Reservado5038;          // 5038-5537
    trInfoFuente fuMemoAmpliado;         // 5538: font of enlarged memo fields
    tByte bEstadoVentana;                // 5654: main window state at the last close (0 normal, 2 maximised)
    tEntero iVentanaIzquierda;           // 5655
    tEntero iVentanaArriba;              // 5659
    tEntero iVentanaAncho;               // 5663 (width and height 0: no saved placement)
    tEntero iVentanaAlto;                // 5667
    tBloque<50> Reservado5671;           // 5671-5720
    tEntero iModuloInicio;               // 5721: 0-4 a module, 5 the last active, 6 none
    tBloque<1378> ConfigDocRtf;          // 5725-7102: the document editor's view settings
    tBloque<170> ConfigVisorImagenes;    // 7103-7272
    tBloque<112> ConfigImprimirImagen;   // 7273-7384

    // ---- List windows, look-up dialogs, contacts, loans, movie look-up.
    tFlag fInfoSigueRegistro;            // 7385: information pages follow the current record
    tEntero iReservado7386;              // 7386
    tEntero iModuloActivo;               // 7390: module active at the last close
    trVentanaLibros VentanaLibros;       // 7394
    trVentanaRevistas VentanaRevistas;   // 7915
    trVentanaPeliculas VentanaPeliculas; // 8436
    trVentanaMusica VentanaMusica;       // 8969
    trVentanaProgramas VentanaProgramas; // 9490
    trVentanaPrestamos VentanaPrestamos; // 10011
    trVentanaArticulos VentanaArticulos; // 10521
    tEntero iEdicionLookup;              // 11031: 1 free text and create on the spot, 2 existing values only
    tEntero iListasLookup;               // 11035: 0 all values, 1 values matching the typed text
    tFlag fPestanasMultilinea;           // 11039
    tCadenaCorta<40> sPoblacionContactos;    // 11040
    tCadenaCorta<30> sProvinciaContactos;    // 11081
    tPalabra wPaisContactos;             // 11112
    tEntero iDiasPrestamo;               // 11114: days before the due date that count as due soon
    trVentanaAgendaActividad VentanaAgendaPeliculas;   // 11118
    trDialogoBusquedaPeliculas DialogoPeliculas;       // 11624
    tEntero iSitioPeliculas;             // 12140: movie search site for new movies (-1 none)
    tEntero iCampoPeliculas;             // 12144: 0 title, 1 original title, -1 none
    trVentanaAgendaActividad VentanaAgendaMusica;      // 12148
    trVentanaCanciones VentanaCanciones; // 12654
    trDialogoCddb DialogoCddb;           // 13175
    tEntero iReservado13691;             // 13691
    tEntero iReservado13695;             // 13695

    // ---- CDDB, folders, toolbars, grids.
    tCadenaCorta<250> sServidorCddb;     // 13699
    tCadenaCorta<100> sRutaCddb;         // 13950
    tCadenaCorta<5> sPuertoCddb;         // 14051
    tCadenaCorta<255> sDirMp3;           // 14057
    tFlag fBarrasDegradado;              // 14313
    tCadenaCorta<255> sDirPdf;           // 14314: last folder of PDF exports
    tBloque<67> EstadoHojaCalculo;       // 14570-14636
    tBloque<508> ConfigHojaCalculo;      // 14637-15144
    tCadenaCorta<255> sDirHojaCalculo;   // 15145
    tFlag fExpandirGrupos;               // 15401
    tFlag fBarraModulos;                 // 15402: show the bar of open modules
    tByte bAgendaMarcador;               // 15403
    tByte bAgendaPagina;                 // 15404
    tPalabra wAgendaPanel;               // 15405
    tBloque<592> Reservado15407;         // 15407-15998
};

constexpr int TAMANIO_OPCIONES = 15999;
constexpr int FIN_BLOQUE_PROTEGIDO = 694;  // bytes 0-693

static_assert(sizeof(trOpciones) == TAMANIO_OPCIONES, "trOpciones must be 15,999 bytes");
static_assert(alignof(trOpciones) == 1, "trOpciones must be unaligned");

#define TEVO_OFFSET(campo, valor) static_assert(offsetof(trOpciones, campo) == valor, #campo " lies at " #valor)
TEVO_OFFSET(fEncriptarDatos, 5);
TEVO_OFFSET(iNumEjecuciones, 10);
TEVO_OFFSET(fPasswordGuardado, 34);
TEVO_OFFSET(sPassword, 35);
TEVO_OFFSET(VerificadorPassword, 86);
TEVO_OFFSET(Reservado142, 142);
TEVO_OFFSET(dUltimoBackup, 163);
TEVO_OFFSET(dUltimaConexion, 171);
TEVO_OFFSET(bInicioWindows, 694);
TEVO_OFFSET(fRecordarPosiciones, 695);
TEVO_OFFSET(fIniciarEnBandeja, 708);
TEVO_OFFSET(iDiasBackup, 711);
TEVO_OFFSET(bPosicionBarra, 715);
TEVO_OFFSET(sDirectorioDatos, 717);
TEVO_OFFSET(fConfirmarBorrado, 973);
TEVO_OFFSET(fuImpresion, 974);
TEVO_OFFSET(Conexion, 1346);
TEVO_OFFSET(sDirImagenes, 2170);
TEVO_OFFSET(sTextoCabecera, 2427);
TEVO_OFFSET(sTextoPie, 2479);
TEVO_OFFSET(sDirFicheros, 2786);
TEVO_OFFSET(cTextoResaltado, 3042);
TEVO_OFFSET(cCampoFoco, 3058);
TEVO_OFFSET(fuGeneral, 3562);
TEVO_OFFSET(fuCabeceraGrids, 3678);
TEVO_OFFSET(fuGrids, 3794);
TEVO_OFFSET(fuEdicion, 3910);
TEVO_OFFSET(fuCamposInfo, 4026);
TEVO_OFFSET(fuMemosImpresion, 4142);
TEVO_OFFSET(sDirBackup, 4258);
TEVO_OFFSET(fReservado4514, 4514);
TEVO_OFFSET(fReservado4771, 4771);
TEVO_OFFSET(iReservado5028, 5028);
TEVO_OFFSET(fReservado5037, 5037);
TEVO_OFFSET(fuMemoAmpliado, 5538);
TEVO_OFFSET(bEstadoVentana, 5654);
TEVO_OFFSET(iVentanaIzquierda, 5655);
TEVO_OFFSET(iVentanaArriba, 5659);
TEVO_OFFSET(iVentanaAncho, 5663);
TEVO_OFFSET(iVentanaAlto, 5667);
TEVO_OFFSET(iModuloInicio, 5721);
TEVO_OFFSET(ConfigDocRtf, 5725);
TEVO_OFFSET(ConfigVisorImagenes, 7103);
TEVO_OFFSET(ConfigImprimirImagen, 7273);
TEVO_OFFSET(fInfoSigueRegistro, 7385);
TEVO_OFFSET(iReservado7386, 7386);
TEVO_OFFSET(iModuloActivo, 7390);
TEVO_OFFSET(VentanaLibros, 7394);
TEVO_OFFSET(VentanaLibros.iAutor, 7399);
TEVO_OFFSET(VentanaLibros.iAnio, 7415);
TEVO_OFFSET(VentanaLibros.sFiltroTitulo, 7419);
TEVO_OFFSET(VentanaRevistas, 7915);
TEVO_OFFSET(VentanaRevistas.iAnio, 7936);
TEVO_OFFSET(VentanaRevistas.sFiltroTitulo, 7940);
TEVO_OFFSET(VentanaPeliculas, 8436);
TEVO_OFFSET(VentanaPeliculas.iEstado, 8465);
TEVO_OFFSET(VentanaPeliculas.sFiltroTitulo, 8469);
TEVO_OFFSET(VentanaMusica, 8969);
TEVO_OFFSET(VentanaMusica.sFiltroTitulo, 9002);
TEVO_OFFSET(VentanaProgramas, 9490);
TEVO_OFFSET(VentanaProgramas.iAnio, 9511);
TEVO_OFFSET(VentanaProgramas.sFiltroTitulo, 9515);
TEVO_OFFSET(VentanaPrestamos, 10011);
TEVO_OFFSET(VentanaPrestamos.iFuncion, 10013);
TEVO_OFFSET(VentanaPrestamos.iEstado, 10017);
TEVO_OFFSET(VentanaArticulos, 10521);
TEVO_OFFSET(VentanaArticulos.iEstado, 10527);
TEVO_OFFSET(iEdicionLookup, 11031);
TEVO_OFFSET(iListasLookup, 11035);
TEVO_OFFSET(fPestanasMultilinea, 11039);
TEVO_OFFSET(sPoblacionContactos, 11040);
TEVO_OFFSET(sProvinciaContactos, 11081);
TEVO_OFFSET(wPaisContactos, 11112);
TEVO_OFFSET(iDiasPrestamo, 11114);
TEVO_OFFSET(VentanaAgendaPeliculas, 11118);
TEVO_OFFSET(VentanaAgendaPeliculas.iActividad, 11120);
TEVO_OFFSET(DialogoPeliculas, 11624);
TEVO_OFFSET(DialogoPeliculas.fReemplazarCampos, 11633);
TEVO_OFFSET(DialogoPeliculas.iAlturaLista, 11636);
TEVO_OFFSET(iSitioPeliculas, 12140);
TEVO_OFFSET(iCampoPeliculas, 12144);
TEVO_OFFSET(VentanaAgendaMusica, 12148);
TEVO_OFFSET(VentanaAgendaMusica.iActividad, 12150);
TEVO_OFFSET(VentanaCanciones, 12654);
TEVO_OFFSET(VentanaCanciones.iActividad1, 12659);
TEVO_OFFSET(VentanaCanciones.sFiltroTitulo, 12687);
TEVO_OFFSET(DialogoCddb, 13175);
TEVO_OFFSET(DialogoCddb.iUnidad, 13180);
TEVO_OFFSET(DialogoCddb.fReemplazarCampos, 13184);
TEVO_OFFSET(DialogoCddb.iAlturaLista, 13187);
TEVO_OFFSET(DialogoCddb.sCorreoCddb, 13191);
TEVO_OFFSET(iReservado13691, 13691);
TEVO_OFFSET(sServidorCddb, 13699);
TEVO_OFFSET(sRutaCddb, 13950);
TEVO_OFFSET(sPuertoCddb, 14051);
TEVO_OFFSET(sDirMp3, 14057);
TEVO_OFFSET(fBarrasDegradado, 14313);
TEVO_OFFSET(sDirPdf, 14314);
TEVO_OFFSET(EstadoHojaCalculo, 14570);
TEVO_OFFSET(ConfigHojaCalculo, 14637);
TEVO_OFFSET(sDirHojaCalculo, 15145);
TEVO_OFFSET(fExpandirGrupos, 15401);
TEVO_OFFSET(fBarraModulos, 15402);
TEVO_OFFSET(bAgendaMarcador, 15403);
TEVO_OFFSET(bAgendaPagina, 15404);
TEVO_OFFSET(wAgendaPanel, 15405);
TEVO_OFFSET(Reservado15407, 15407);
#undef TEVO_OFFSET
