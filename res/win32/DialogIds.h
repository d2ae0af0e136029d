/* The dialog templates of Dialogs.rc and the identifiers of their controls, shared by
   the resource script and the code. Plain macros: the resource compiler reads this too. */
#ifndef QUARVEL_DIALOG_IDS_H
#define QUARVEL_DIALOG_IDS_H

/* The program's icon, shown by the About box. */
#ifndef IDR_MAINFRAME
#define IDR_MAINFRAME 128
#endif

#define IDD_ABOUTBOX 203
#define IDD_OBJECT_PROPERTIES 206
#define IDD_CLONE_OBJECT 207
#define IDD_OBJECT_IMAGE 208

/* Controls without an identifier of their own. */
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

/* The About box (203). */
#define IDC_ABOUT_MAIL_LINK 1005
#define IDC_ABOUT_VERSION 1006
#define IDC_ABOUT_WARNING 1007
#define IDC_ABOUT_WEB_LINK 1008

/* Object Properties (206). */
#define IDC_PROPERTIES_MODIFIED 1012
#define IDC_PROPERTIES_FILE_NAME 1013
#define IDC_PROPERTIES_FILE_SIZE 1014
#define IDC_PROPERTIES_CREATED 1015
#define IDC_PROPERTIES_CRC 1025
#define IDC_PROPERTIES_IMAGE_COUNT 1026
#define IDC_PROPERTIES_STRING_TABLE 1027
#define IDC_PROPERTIES_IMAGE_COUNT_LABEL 1033

/* Clone Object (207). */
#define IDC_CLONE_CURRENT_NAME 1022
#define IDC_CLONE_NEW_NAME 1023
#define IDC_CLONE_MARK_CUSTOM 1027

/* Object Image (208); its size line is the one IDC_STATIC control. */
#define IDC_IMAGE_AREA 1028
#define IDC_IMAGE_SCROLL 1029
#define IDC_IMAGE_COPY 1032

#endif
