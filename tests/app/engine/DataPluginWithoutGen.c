/* A data plug-in without its generator entry point. */
void HMIDataInit(void) {}
