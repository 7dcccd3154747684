// A shape plug-in whose toolbox preview is bitmap 101 (the high bits of the id are not part
// of the resource number).
extern "C" int QZGetPreviewID()
{
    return 0x10065;
}
