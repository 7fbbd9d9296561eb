// Program entry of the collection manager.
#include "documents/EditorRtf.h"
#include "shell/Comun.h"
#include "shell/Inicio.h"

int main(int argc, char** argv) {
    // The shell reaches the document editor, a layer above it, through this hook.
    Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
    return Programa_Principal(argc, argv);
}
