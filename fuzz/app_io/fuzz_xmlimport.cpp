// Project XML import from arbitrary bytes.
#include "FuzzFile.h"
#include "app/WorkSpaceObj.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("fuzz-xmlimport", data, size);
    CWorkSpaceObj ws;
    ws.LoadXmlFile(path.c_str());
    CRecipeList recipes;
    ws.ImportRecipes(recipes, path.c_str());
    for (CRecipeObj* r : recipes)
        delete r;
    return 0;
}
