// Project XML import from arbitrary bytes.
#include "FuzzFile.h"
#include "app/WorkSpaceObj.h"

#include <cstdint>

// Both imports read the same file. The recipes put in the list are freed here, so they do not pile
// up between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzFile file("fuzz-xmlimport", data, size);
    CWorkSpaceObj ws;
    ws.LoadXmlFile(file.Path());
    CRecipeList recipes;
    ws.ImportRecipes(recipes, file.Path());
    for (CRecipeObj* r : recipes)
        delete r;
    return 0;
}
