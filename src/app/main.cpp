/*
 * Entry point: runs the GUI application and returns its exit status.
 */
#include "gui/app/Application.h"

int main(int argc, char *argv[])
{
    return kesvar::gui::runApplication(argc, argv);
}
