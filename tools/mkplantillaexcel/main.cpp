// Writes an empty workbook with one worksheet, "Hoja1": the template a
// listing export copies to the file the user names.
#include <xlsxwriter.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Uso: vesk_mkplantillaexcel <libro.xlsx>\n");
        return 2;
    }
    lxw_workbook* libro = workbook_new(argv[1]);
    if (!libro || !workbook_add_worksheet(libro, "Hoja1")) {
        std::fprintf(stderr, "No se pudo crear %s\n", argv[1]);
        return 1;
    }
    const lxw_error e = workbook_close(libro);
    if (e != LXW_NO_ERROR) {
        std::fprintf(stderr, "No se pudo escribir %s: %s\n", argv[1], lxw_strerror(e));
        return 1;
    }
    return 0;
}
