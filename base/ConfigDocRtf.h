// Defaults of the document editor's view settings, a block inside the configuration record.
#pragma once

#include "platform/system/TiposBinarios.h"

constexpr int TAMANIO_CONFIG_DOCRTF = 1378;

void Valores_Defecto_Config_DocRtf(tBloque<TAMANIO_CONFIG_DOCRTF>& Config);

// The block read into named values. The print-preview bytes (307 to 377) belong to the
// preview window and are not touched here.
struct tConfigDocRtf {
    struct tBarra {
        bool Visible = true;
        int32_t Fila = 0, Posicion = 0;
    };
    static constexpr int NUM_BARRAS = 10;  // tbFile, tbEdit, tbView, tbLinks, tbTables, tbStyle, tbFont,
                                           // tbFontStyle, tbParagraph, tbBookmark
    tBarra Barras[NUM_BARRAS];
    bool VerMarcadores = false, VerCuadricula = false, VerCaracteresEspeciales = false, VerAnclas = false,
         AjusteLinea = false, VerMarcaAgua = false, VerFondo = false, VerReglas = false, VerPaginas = false,
         VerMargen = false, VerAreaEdicion = false, VerEtiquetas = false, VerTextoOculto = false;
    int32_t Diseno = 0;  // 0 normal, 1 normal with page breaks, 2 page layout, 3 full page layout
    int32_t Zoom = 0;    // 0 100%, 1 page width, 2 full page
    bool Centimetros = false;
    bool GraficosIncrustados = false;
    int32_t Intervalo_Autoguardado = 0;  // milliseconds, 0 = off
    bool Wysiwyg = false;
};

tConfigDocRtf Leer_Config_DocRtf(const tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque);
void Escribir_Config_DocRtf(const tConfigDocRtf& Config, tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque);

// The print preview's placement and zoom, bytes 307 to 323 and 374 of the block.
struct tVistaPreviaDocRtf {
    int Estado = 0;                                   // 0 normal, 1 minimised, 2 maximised
    int32_t Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    int32_t Zoom = 0;                                 // 0 100%, 1 full page, 2 full width, 3 double page
};
tVistaPreviaDocRtf Leer_Vista_Previa_DocRtf(const tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque);
void Escribir_Vista_Previa_DocRtf(const tVistaPreviaDocRtf& Vista, tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque);

// The autosave choices of the editor, in minutes; any other stored interval means disabled.
constexpr int MINUTOS_AUTOGUARDADO[] = {2, 5, 10, 15, 20, 25, 30};
// The minutes of a stored interval when it is one of the choices, else 0 (disabled).
int Minutos_Autoguardado(int32_t Intervalo);
