#include "client/clientstartup.h"
#include "panel/stackpage.h"
#include "sources/setsourceextensiondlg.h"
#include "sources/sourcesconfigpages.h"

int main(int argc, char *argv[])
{
    // What the client's windows open from the folders above the client.
    StackPage::installAsPageHost();
    SourcesConfigPages::install();
    SetSourceExtensionDlg::installAsKvmOffsetOpener();
    return runClientApplication(argc, argv);
}
