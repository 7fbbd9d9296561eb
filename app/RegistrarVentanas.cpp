// The windows the collection manager registers before its start-up.
#include "app/RegistrarVentanas.h"

#include "catalogues/books/EditarLibro.h"
#include "catalogues/books/Libros.h"
#include "catalogues/loans/Prestamos.h"
#include "catalogues/magazines/Revistas.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/movies/Peliculas.h"
#include "catalogues/music/Musica.h"
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/Soportes.h"
#include "catalogues/software/EditarPrograma.h"
#include "catalogues/software/Programas.h"
#include "documents/EditorRtf.h"
#include "documents/QRepPreview.h"
#include "documents/EditarHojaCalc.h"
#include "documents/VerImagenes.h"
#include "shell/Comun.h"
#include "shell/ComunHojaCalculo.h"

void Registrar_Ventanas_Programa() {
    // The shell reaches the document editor, a layer above it, through this hook.
    Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
    // ... and the document printing of the shared document commands.
    Registrar_Documentos_Rtf();
    // ... and the spreadsheet editor.
    Registrar_Editor_Hoja_Calculo(&Editar_Hoja_Calculo, [] { return TFormEditarHojaCalc::Instancia() != nullptr; });
    // The lookup tables' list windows, which the menus open by function number.
    Registrar_Tablas_Referencia();
    // The catalogues' item editors, which their list windows' record commands open.
    Registrar_Editor_Libros();
    Registrar_Editor_Programas();
    // The books module window, in place of the placeholder list.
    Registrar_Ventana_Libros();
    // The software module window, in place of the placeholder list.
    Registrar_Ventana_Programas();
    // The magazines module window with its issue editor, and the magazine types' and the
    // articles' list windows.
    Registrar_Revistas();
    // The movies module window with its editor, in place of the placeholder list.
    Registrar_Peliculas();
    // The movie people's list window, which the movie editors' pickers and the menus open.
    Registrar_Agenda_Peliculas();
    // The music module window with its album editor, the music contacts' and the music
    // collections' list windows.
    Registrar_Musica();
    Registrar_Musica_Canciones();
    // The storage media's and the locations' list windows.
    Registrar_Soportes_Ubicaciones();
    // The loans list and the loan editor, which the loan commands open.
    Registrar_Prestamos();
    // The report preview and the memo viewer, which the grid reports and the memo menu open.
    Registrar_Visores_Informes();
    // The picture viewer and picture printing, which the shared picture commands open.
    Registrar_Visor_Imagenes();
}
