<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>kcam::CameraDialog</name>
    <message>
        <source>Câmera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Câmera - %1</source>
        <translation>Camera - %1</translation>
    </message>
    <message>
        <source>A câmera não entregou a foto em %1 segundos.</source>
        <translation>The camera did not deliver the photo within %1 seconds.</translation>
    </message>
    <message>
        <source>A câmera não enviou nenhuma imagem em %1 segundos.</source>
        <translation>The camera sent no picture within %1 seconds.</translation>
    </message>
    <message>
        <source>&amp;Capturar</source>
        <translation>&amp;Capture</translation>
    </message>
    <message>
        <source>Tirar a foto (Espaço ou Enter)</source>
        <translation>Take the photo (Space or Enter)</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Fechar sem tirar a foto (Esc)</source>
        <translation>Close without taking the photo (Esc)</translation>
    </message>
    <message>
        <source>Ligando a câmera…</source>
        <translation>Starting the camera…</translation>
    </message>
    <message>
        <source>Tirando a foto…</source>
        <translation>Taking the photo…</translation>
    </message>
    <message>
        <source>Espaço ou Enter tira a foto; Esc cancela.</source>
        <translation>Space or Enter takes the photo; Esc cancels.</translation>
    </message>
    <message>
        <source>A câmera entregou uma foto vazia.</source>
        <translation>The camera delivered an empty photo.</translation>
    </message>
</context>
<context>
    <name>kcam::Cameras</name>
    <message>
        <source>O suporte a câmeras não está instalado.</source>
        <translation>Camera support is not installed.</translation>
    </message>
    <message>
        <source>Nenhuma câmera foi encontrada neste computador.</source>
        <translation>No camera was found on this computer.</translation>
    </message>
</context>
<context>
    <name>kcam::ImageFrameSource</name>
    <message>
        <source>Nenhuma imagem foi indicada para a câmera.</source>
        <translation>No picture was given for the camera.</translation>
    </message>
    <message>
        <source>A imagem &quot;%1&quot; indicada para a câmera não existe.</source>
        <translation>The picture &quot;%1&quot; given for the camera does not exist.</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>A câmera ainda não mostrou nenhuma imagem.</source>
        <translation>The camera has not shown a picture yet.</translation>
    </message>
    <message>
        <source>A imagem &quot;%1&quot; da câmera não existe mais.</source>
        <translation>The camera's picture &quot;%1&quot; no longer exists.</translation>
    </message>
    <message>
        <source>A imagem &quot;%1&quot; da câmera não pôde ser lida: %2.</source>
        <translation>The camera's picture &quot;%1&quot; could not be read: %2.</translation>
    </message>
</context>
<context>
    <name>kcam::PluginFrameSource</name>
    <message>
        <source>O suporte a câmeras não pôde ser carregado (%1).</source>
        <translation>Camera support could not be loaded (%1).</translation>
    </message>
    <message>
        <source>O suporte a câmeras está incompleto (%1).</source>
        <translation>Camera support is incomplete (%1).</translation>
    </message>
</context>
<context>
    <name>kcam::QtCameraSource</name>
    <message>
        <source>Nenhuma câmera foi encontrada neste computador.</source>
        <translation>No camera was found on this computer.</translation>
    </message>
    <message>
        <source>A câmera &quot;%1&quot; não foi encontrada; neste computador há: %2.</source>
        <translation>The camera &quot;%1&quot; was not found; this computer has: %2.</translation>
    </message>
    <message>
        <source>A câmera parou de funcionar: %1</source>
        <translation>The camera stopped working: %1</translation>
    </message>
    <message>
        <source>A foto não pôde ser tirada: %1</source>
        <translation>The photo could not be taken: %1</translation>
    </message>
    <message>
        <source>A câmera ainda não enviou nenhuma imagem.</source>
        <translation>The camera has not sent a picture yet.</translation>
    </message>
</context>
</TS>
