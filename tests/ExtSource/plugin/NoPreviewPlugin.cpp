// A shape plug-in library without a toolbox preview export.
extern "C" int QZPluginVersion()
{
    return 1;
}
